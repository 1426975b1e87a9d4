#pragma once
// TF_ClassificacaoFinalMotivo "Motivo de Desclassificação": the reasons why the carcasses of a
// chamber are disqualified when the operator stores a half against the chamber's destination.
// The chamber destination check opens it inside the recording's transaction; for every half
// stored at the chosen address on the slaughter date, and for the half being classified, "&Ok"
// writes an anomaly row for each ticked reason that disqualifies to vSiglaDestino. The recording
// commits only when vOK comes back true.
//
//   TF_ClassificacaoFinalMotivo dialogo(ctx);
//   dialogo.vPrioridade = prioridade - 1;
//   dialogo.vSiglaDestino = sigla;
//   dialogo.vSiglaMenorPrioridade = siglaMenorPrioridade;
//   dialogo.exec();  // a database error passes out of here: see exec()
//   if (!dialogo.vOK) ...roll the recording back...
//
// The reasons offered are those of the destination priority vPrioridade that disqualify to no
// less demanding destination. Closed, the list shows the reasons' codes; open, their
// descriptions. Enter opens the list when it is closed and closes it when it is open; Esc is
// "&Cancelar".
//
// Statements run on the session's main connection, in whatever transaction the caller has open:
// the dialog neither begins nor ends one.

#include "forms/GlobalForm7.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QLabel;

namespace korva::forms {
class CheckListCombo;
}

namespace korva::station {

struct ContextoEstacao;

class TF_ClassificacaoFinalMotivo : public forms::TCF_Global_Form7 {
    Q_OBJECT

  public:
    explicit TF_ClassificacaoFinalMotivo(ContextoEstacao& ctx);  // no owner window
    ~TF_ClassificacaoFinalMotivo() override;

    double vPrioridade = 0;         // destination priority whose reasons are offered
    QString vSiglaDestino;          // SIGLA of the destination the reasons must disqualify to
    QString vSiglaMenorPrioridade;  // SIGLA of the chamber's most demanding destination (the question)
    bool vOK = false;               // at least one anomaly row was written

    QToolButton* btnOk;
    QToolButton* B_Sair;
    QLabel* lblTitulo;
    forms::CheckListCombo* dblkDesclassificacao;

    // Shows the dialog modally, as QDialog::exec does. A failure of the show step or of "&Ok" (a
    // database error above all) closes the dialog with vOK false and is thrown again from here,
    // once the dialog is off the screen: the caller shows it and rolls the recording back. Use
    // this, never open() or show(), which would leave the failure behind.
    int exec() override;

  protected:
    bool FormKeyDown(QKeyEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void FormShow();
    void btnOkClick();
    void B_SairClick();
    void dblkDesclassificacaoPropertiesInitPopup();
    void dblkDesclassificacaoPropertiesCloseUp();

  private:
    // Runs a step of the dialog; a failure is kept for exec() and the dialog closes.
    void executar(const std::function<void()>& passo);
    // Writes the rows of the ticked reasons; false when no reason is ticked.
    bool gravarMotivos();

    ContextoEstacao& ctx_;
    QStringList siglas_;  // the reason query's rows, in its order
    QStringList descricoes_;
    std::exception_ptr falha_;
};

}  // namespace korva::station
