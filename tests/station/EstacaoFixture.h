#pragma once
// The classification screen on the demo plant, as an operator meets it: a scratch database, the
// session connected as the module connects it, the workstation ESTACAOTESTE, a private temporary
// folder, and a driver that answers the station's message boxes and remembers what they said.

#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include "session/GlobalLibrary.h"
#include "station/tela/ClassificacaoFinal.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QStringList& textos, std::ostream* os) {
    *os << '[';
    for (const QString& t : textos)
        *os << '"' << t.toStdString() << "\" ";
    *os << ']';
}

namespace korva::station::test {

// Waits, running the event loop, until the condition holds or the time is up.
bool esperar(const std::function<bool()>& condicao, int ms = 5000);

// The widget with the keyboard focus, once the station is active again after a box closed.
QWidget* foco();
// Types on the keyboard into whatever has the focus, as the operator does.
void digitar(const QString& texto);
void enter();

// The text a station message box shows (its main caption, or its large label).
QString textoDaCaixa(QWidget* caixa);

class EstacaoTest : public korva::test::DatabaseTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the screen, waiting until its show step ended.
    TF_ClassificacaoFinal& abrirTela();
    void fecharTela();
    // The texts of the boxes answered so far.
    const QStringList& mensagens() const { return mensagens_; }

    // What to do with the next modal windows (default: read it and press OK).
    std::function<void(QWidget*)> responder;

    // A socat pty pair mapped as COM7 (reader side) and the workstation set up with a serial
    // reader on it; packets are written on the line's side.
    void usarLeitorSerial();
    // The file behind printer port LPT1 (n = 1) or LPT2 (n = 2).
    QString impressora(int n) const;
    // The station's port map: LPT1 and LPT2 as files, and the lines given.
    void escreverPortas(const QByteArray& outras);
    // The station's korva.conf (KORVA_CONF, alone): the text given, read when the screen opens.
    void escreverConf(const QByteArray& texto);
    void enviarPacote(const QByteArray& bytes);

    // dd/mm/yyyy of the database's current date plus dias.
    QString dataTexto(int dias = 0);
    QString codigo(const QString& cracha, int dias, const QString& banda);

    QTemporaryDir dir_;
    std::unique_ptr<session::TGlobal_Library> sessao_;
    std::unique_ptr<TF_ClassificacaoFinal> tela_;
    std::unique_ptr<korva::test::ModalDriver> driver_;
    QStringList mensagens_;
    QProcess socat_;
    QByteArrayList ambienteAntes_;
};

}  // namespace korva::station::test
