#pragma once
// TF_ImpressaoGRF7 "Impressão Etiquetas GRF": the printer graphics packages, those of the layouts
// under work key 99 marked beforehand. "&Arquivos" lists the files of the marked packages in the
// send dialog for the port kept in PORT.INI; "&Porta" chooses that port. Leaving by the exit
// button empties work key 99.
//
// The marks live on the screen only; nothing is written back to the package tables.

#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "forms/SingleForm7.h"

#include <functional>

class QPushButton;
class QTabWidget;

namespace korva::forms {
class DBGrid;
}

namespace korva::station {

class TF_ImpressaoGRF7 : public forms::TCF_Single_Form7 {
    Q_OBJECT

  public:
    // arquivoPorta: the PORT.INI the port is read from and the port dialog writes (the current
    // folder's by default).
    explicit TF_ImpressaoGRF7(data::Connection& conexao, QWidget* parent = nullptr,
                              const QString& arquivoPorta = {});
    ~TF_ImpressaoGRF7() override;

    QToolButton* B_Arquivos;
    QToolButton* B_Porta;
    QTabWidget* PageControl1;
    QWidget* tsPacotes;
    QWidget* tsLayouts;
    forms::DBGrid* DBGridPacotes;
    forms::DBGrid* DBGridLayouts;
    QPushButton* btnInverterSelecao;
    QPushButton* btnDesmarcarTodos;
    QPushButton* btnMarcarTodos;

    // SELECIONADO and every column of KORVA_PCP.PACOTE_GRF, by ID_PACOTE_GRF.
    data::ClientDataSet cdsPacotes;
    // ID_LAYOUT_EXP, DESCRICAO of the layouts under work key 99.
    data::Query qryLayouts;

    void FormShow();
    void B_ArquivosClick();
    void B_PortaClick();
    // SELECIONADO of every package row: 1, 0, or 1 where it was 0 and 0 everywhere else.
    void btnMarcarTodosClick();
    void btnDesmarcarTodosClick();
    void btnInverterSelecaoClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void B_SairClick() override;

  private:
    // The packages linked to the layouts under work key 99, marked.
    void preSelecionar();
    void marcarPacotes(const std::function<int(int)>& novoValor);

    data::Connection& conexao_;
    QString arquivoPorta_;
    bool mostrado_ = false;
};

}  // namespace korva::station
