#pragma once
// TF_PortaImpressao7 "Porta Impressão": the graphics upload asks here which port gets the
// files. The choice is kept in PORT.INI of the current folder ("[PORTA] " + port) and offered
// again next time.

#include "forms/SingleForm7.h"

class QComboBox;
class QGroupBox;

namespace korva::labels {

class TF_PortaImpressao7 : public forms::TCF_Single_Form7 {
    Q_OBJECT

  public:
    // arquivo: the PORT.INI to read and write (the current folder's by default).
    explicit TF_PortaImpressao7(QWidget* parent = nullptr, const QString& arquivo = {});

    QGroupBox* GroupBox1;
    QComboBox* cmbPorta;
    QToolButton* B_OK;

    QString porta() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void B_OKClick();

  private:
    QString arquivo_;
};

}  // namespace korva::labels
