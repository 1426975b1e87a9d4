#pragma once
// The station's way to show TF_Mensagem7: the reference to the box being shown and the one-shot
// auto-close timer Timer2 (2800 ms unless the station sets another interval from its settings)
// that presses that box's "&OK" when it fires.
//
// The reference is set before a box shows and emptied after it closes, also when showing fails.
// Whoever shows the station's messages holds one ControleMensagem (the station screen does), so
// its timer always reaches the box on screen.
//
// Modes:
//   aviso           notice in Panel1's caption, optional font size; Timer2 started just before
//                   showing when it is to close by itself;
//   MostraMensagem  large label (lblMensagem, 104 high) at a given font size; stops Timer2 first
//                   and waits for the operator; a failure while showing is ignored;
//   confirmar       question in lblMensagem2 with "&Cancelar"; stops Timer2 first (only the
//                   operator answers); answers vConfirmado;
//   avisoQuebrado   notice in lblMensagem2, word-wrapped, the main caption empty and no
//                   "&Cancelar"; stops Timer2 first: a text of several lines is read, then OK;
//   escolherPorta   "Selecione a porta da Impressora" with the port list (starts on "PRN");
//                   stops Timer2 first.

#include "SomErro.h"

#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace korva::forms {

class TF_Mensagem7;

class ControleMensagem {
  public:
    static constexpr int kIntervaloAutoFechar = 2800;

    ControleMensagem();
    ~ControleMensagem();
    ControleMensagem(const ControleMensagem&) = delete;
    ControleMensagem& operator=(const ControleMensagem&) = delete;

    // The box being shown; null when none is.
    TF_Mensagem7* F_Mensagem7() const { return atual_.data(); }
    QTimer& Timer2() { return timer2_; }
    // How long a notice stays before Timer2 closes it.
    void setIntervaloAutoFechar(int ms) { timer2_.setInterval(ms); }

    // Shows the box modally with the reference set around it; answers exec()'s result.
    int exibir(TF_Mensagem7& box);

    // tamanhoFonte 0 keeps the box's own size.
    void aviso(QWidget* dono, const QString& texto, int tamanhoFonte = 0, bool autoFechar = true);
    void MostraMensagem(QWidget* dono, const QString& texto, int tamanhoFonte) noexcept;
    bool confirmar(QWidget* dono, const QString& pergunta);
    void avisoQuebrado(QWidget* dono, const QString& texto);
    QString escolherPorta(QWidget* dono);

    // Given to every box this object creates (the sound file is a setting).
    SomErro som;

  private:
    void Timer2Timer();

    QPointer<TF_Mensagem7> atual_;
    QTimer timer2_;
};

}  // namespace korva::forms
