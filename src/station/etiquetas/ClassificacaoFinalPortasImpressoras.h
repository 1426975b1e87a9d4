#pragma once
// Which of the station's two printers a reprint goes to: TF_ClassificacaoFinalPortasImpressoras
// ("Classificação Final Portas Impressoras"), asked by "&Última Etiqueta" in two-printer mode, and
// the group "Imprimir" it shares with the second-copy dialog: "Ambas as Portas" (both printers:
// the list cleared and disabled) or "Porta" (the first port chosen, the list enabled).

#include "forms/SingleForm7.h"

#include <QGroupBox>

class QComboBox;
class QRadioButton;

namespace korva::station {

class GrupoImprimir : public QGroupBox {
  public:
    explicit GrupoImprimir(QWidget* parent);

    // The two ports, "Ambas as Portas" chosen.
    void preencher(const QString& porta1, const QString& porta2);
    // The port chosen; empty for both printers.
    QString porta() const;

    QRadioButton* rbAmbas;
    QRadioButton* rbPorta;
    QComboBox* cmbPortas;

  private:
    void escolherAmbas();
    void escolherPorta();
};

class TF_ClassificacaoFinalPortasImpressoras : public forms::TCF_Single_Form7 {
    Q_OBJECT

  public:
    explicit TF_ClassificacaoFinalPortasImpressoras(QWidget* parent = nullptr);

    GrupoImprimir* grpImprimir;
    QToolButton* B_Imprime;  // "<F9> &Imprime": ends with OK

  protected:
    bool FormKeyDown(QKeyEvent* event) override;
};

}  // namespace korva::station
