#pragma once
// TF_Mensagem7: the station's modal message box. One box per message: the caller sets up a mode
// (see ControleMensagem), shows it modally and frees it. It plays the error sound each time it
// is shown.
//
// From top to bottom: Panel1 (the large dark red caption; lblMensagem2, ComboBox1 and edtSeq lie
// on it), lblMensagem, pnlParametros (never shown here) and the bar with "&OK" (SpeedButton1),
// "&Cancelar" (btnCancelar) and, at its left, the keys that press them (lblTeclas): Enter never
// closes the box, so the operator at the keyboard is shown which key does.

#include "SomErro.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace korva::forms {

class TF_Mensagem7 : public QDialog {
    Q_OBJECT

  public:
    explicit TF_Mensagem7(QWidget* owner = nullptr);
    ~TF_Mensagem7() override;

    QLabel* Panel1;
    QLabel* lblMensagem2;
    QComboBox* ComboBox1;
    QSpinBox* edtSeq;
    QLabel* lblMensagem;
    QWidget* pnlParametros;
    QPushButton* SpeedButton1;
    QPushButton* btnCancelar;
    QLabel* lblTeclas;  // "Tecla O: OK", with "C: Cancelar" when that button is shown
    SomErro PlayerErro;

    // True after "&OK", false after "&Cancelar" (or closing the box).
    bool vConfirmado = false;
    // The port chosen when the box closed with "&OK" while ComboBox1 was visible (the station
    // keeps it as its blank-label port).
    const QString& portaEscolhida() const { return porta_; }

    // Pixel sizes of the box's fonts; the callers' sizes are point sizes, as in the toolkit.
    static constexpr int kFontePanel1 = 27;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void SpeedButton1Click();
    void btnCancelarClick();

    QWidget* barra_;
    QString porta_;
};

}  // namespace korva::forms
