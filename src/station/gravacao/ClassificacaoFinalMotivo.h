#pragma once
// TF_ClassificacaoFinalMotivo "Motivo de Desclassificação": the reasons why the carcasses of a
// chamber are disqualified when the operator stores a half against the chamber's destination.
// The recording opens it before its transaction, once the chamber destination check has asked
// its question: "&Ok" takes the ticked reasons when, for some half stored at the chosen address
// on the slaughter date or for the half being classified, a ticked reason disqualifies to
// vSiglaDestino and is not written yet. The recording then writes those rows (linhasMotivos,
// gravarLinhas) inside its transaction, with what the chamber holds by then, and goes on only
// when vOK came back true.
//
//   TF_ClassificacaoFinalMotivo dialogo(ctx);
//   dialogo.vPrioridade = prioridade - 1;
//   dialogo.vSiglaDestino = sigla;
//   dialogo.vSiglaMenorPrioridade = siglaMenorPrioridade;
//   dialogo.exec();  // a database error passes out of here: see exec()
//   if (!dialogo.vOK) ...the half is not recorded...
//   ...in the transaction: gravarLinhas(ctx, linhasMotivos(ctx, dialogo.vMotivos, sigla))
//
// The reasons offered are those of the destination priority vPrioridade that disqualify to no
// less demanding destination. Closed, the list shows the reasons' codes; open, their
// descriptions. Enter opens the list when it is closed and closes it when it is open; Esc is
// "&Cancelar".
//
// Statements run on the session's main connection; the dialog only reads, and neither begins nor
// ends a transaction.

#include "forms/GlobalForm7.h"

#include <QString>
#include <QStringList>

#include <QVariant>

#include <exception>
#include <functional>
#include <vector>

class QLabel;

namespace korva::forms {
class CheckListCombo;
}

namespace korva::station {

struct ContextoEstacao;

// One anomaly row of a ticked reason: a half in the chamber (or the half being classified), its
// side and the reason.
struct LinhaMotivo {
    QVariant registro;
    QString banda;
    QString sigla;
};

class TF_ClassificacaoFinalMotivo : public forms::TCF_Global_Form7 {
    Q_OBJECT

  public:
    explicit TF_ClassificacaoFinalMotivo(ContextoEstacao& ctx);  // no owner window
    ~TF_ClassificacaoFinalMotivo() override;

    double vPrioridade = 0;         // destination priority whose reasons are offered
    QString vSiglaDestino;          // SIGLA of the destination the reasons must disqualify to
    QString vSiglaMenorPrioridade;  // SIGLA of the chamber's most demanding destination (the question)
    bool vOK = false;               // the ticked reasons write at least one anomaly row
    QStringList vMotivos;           // the reasons ticked when "&Ok" closed the dialog

    // The rows the reasons write for the halves at the chosen address now (and the half being
    // classified): each reason that disqualifies to siglaDestino and that the half has no row of
    // yet for its side.
    static std::vector<LinhaMotivo> linhasMotivos(ContextoEstacao& ctx, const QStringList& motivos,
                                                  const QString& siglaDestino);
    static void gravarLinhas(ContextoEstacao& ctx, const std::vector<LinhaMotivo>& linhas);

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
    QStringList marcados() const;

    ContextoEstacao& ctx_;
    QStringList siglas_;  // the reason query's rows, in its order
    QStringList descricoes_;
    std::exception_ptr falha_;
};

}  // namespace korva::station
