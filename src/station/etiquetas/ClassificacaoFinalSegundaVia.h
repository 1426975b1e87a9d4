#pragma once
// TF_ClassificacaoFinalSegundaVia ("Classificação Final Segunda Via"): the label code of a carcass
// classified on the screen's slaughter date, typed or read, and its labels printed again. The
// carcass is found by the badge part of the code (its first four characters); the code's own
// date must be the screen's slaughter date; its band (character 13) chooses the labels.

#include "forms/SingleForm7.h"

#include <QDate>

#include <functional>

class QLineEdit;

namespace korva::data {
class Connection;
}

namespace korva::station {

class GrupoImprimir;

class TF_ClassificacaoFinalSegundaVia : public forms::TCF_Single_Form7 {
    Q_OBJECT

  public:
    TF_ClassificacaoFinalSegundaVia(data::Connection& conexao, const QDate& dataAbate,
                                    QWidget* parent = nullptr);

    QString Form;          // the calling screen
    QLineEdit* edtCracha;  // "Crachá Identificador"
    QWidget* pnlPortas;    // hidden unless the caller shows it
    GrupoImprimir* grpImprimir;
    QToolButton* B_Imprime;  // "<F9> &Imprime"

    // Prints the second copy: the CRACHA found, the port chosen (empty: both printers), the band.
    std::function<void(const QString& cracha, const QString& porta, const QString& banda)> SegundaVia;

  protected:
    bool FormKeyDown(QKeyEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;

  private:
    void B_ImprimeClick();

    data::Connection& conexao_;
    QDate dataAbate_;
};

}  // namespace korva::station
