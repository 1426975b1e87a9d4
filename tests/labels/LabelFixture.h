#pragma once
// Test database with the company set, a temporary folder for file ports, helpers that write
// label layouts, and a pseudo-terminal standing in for a printer device.

#include "support/TestDatabase.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QVariant>

#include <ostream>
#include <vector>

// Printer bytes in failure messages: C-escaped, readable.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"';
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            *os << "\\r";
        else if (c == '\n')
            *os << "\\n";
        else if (u < 0x20 || u >= 0x7F)
            *os << "\\x"
                << "0123456789ABCDEF"[u >> 4] << "0123456789ABCDEF"[u & 15];
        else
            *os << c;
    }
    *os << '"';
}

namespace korva::labels::test {

struct CampoTeste {
    int registro;  // ORDEM of the record
    int ordem;
    const char* tipo;
    const char* conteudo;
    const char* formato;
    QVariant tamanho;
};

// A pty whose slave stands in for a printer device: what is written to the slave is read back
// from the master exactly (raw mode, no line-end translation).
class DispositivoPty {
  public:
    DispositivoPty();
    ~DispositivoPty();
    DispositivoPty(const DispositivoPty&) = delete;
    DispositivoPty& operator=(const DispositivoPty&) = delete;

    const QString& caminho() const { return caminho_; }
    // Everything written so far (waits up to 2 s for the first byte, then until it stops).
    QByteArray ler();

  private:
    int master_ = -1;
    int slave_ = -1;  // held open so the master never sees a hang-up between labels
    QString caminho_;
};

class LabelTest : public korva::test::DatabaseTest {
  protected:
    void SetUp() override;

    QString arquivo(const QString& nome) const { return dir_.filePath(nome); }
    static QByteArray conteudo(const QString& caminho);  // "<ausente>" when there is no file

    void criarLayoutCampos(int id, const QString& sql, const std::vector<CampoTeste>& campos, int ativo = 1);
    void criarLayoutTemplate(int id, const QString& sql, const QVariant& zpl203, const QVariant& zpl300,
                             const QVariant& zpl600);
    void definirResolucao(const QVariant& resolucao);  // of the test template's workstation

    QTemporaryDir dir_;
};

// The test template's workstation.
inline const char* kEstacao = "ESTACAOTESTE";

}  // namespace korva::labels::test
