#pragma once
// TF_ImpressaoGRF7_Enviar "Selecionar Arquivos": the GRF files of the packages chosen on the
// package screen (work key 1), sent one by one to the port sPorta.
//
// Each file is its own print: one channel (TSPRN and PRN: a CUPS job; any other name: the device
// or file the port map gives it), its stored text written unchanged in UTF-8, one log row in
// korva_pcp.arquivos_grf_impressao committed. A file that failed stays marked, a file sent is
// unmarked, so "&Enviar" again sends only what is left. Marks and statuses live on the screen
// only.

#include "data/ClientDataSet.h"
#include "forms/SingleForm7.h"

class QPlainTextEdit;
class QToolBar;

namespace korva::forms {
class DBGrid;
}

namespace korva::station {

class TF_ImpressaoGRF7_Enviar : public forms::TCF_Single_Form7 {
    Q_OBJECT

  public:
    explicit TF_ImpressaoGRF7_Enviar(data::Connection& conexao, QWidget* parent = nullptr);
    ~TF_ImpressaoGRF7_Enviar() override;

    QToolButton* B_Enviar;
    forms::DBGrid* DBGrid1;
    QPlainTextEdit* mmLog;

    // The port the files go to.
    QString sPorta;
    // SELECIONADO, ID_ARQUIVOS_GRF, NOME_ARQUIVO, STATUS, DESCRICAO_PACOTE.
    data::ClientDataSet cdsArquivos;

    // The files of the packages under work key 1, every one marked.
    void abrirArquivos();

    void B_EnviarClick();

  private:
    // One file: false (after logging it) when the port would not open; any other failure throws,
    // a printer that does not answer within the time limit included.
    bool enviarArquivo(const QString& estacao);
    void gravarEnvio(const QString& estacao);
    void marcar(int selecionado, const QString& status);
    void registrar(const QString& linha);

    data::Connection& conexao_;
};

// The base window puts its exit button first; these screens have their own buttons first.
void sairPorUltimo(QToolBar& barra);

}  // namespace korva::station
