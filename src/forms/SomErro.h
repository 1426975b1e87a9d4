#pragma once
// The error sound of the message box: a WAV file that is a setting. It plays through an external
// player when one is installed (aplay); with no file or no player the system beep sounds. A
// sound never fails anything: its failures are ignored.

#include <QString>

#include <functional>

namespace korva::forms {

// $KORVA_SOM_ERRO when set, else Erro.wav beside the station's settings
// ($XDG_CONFIG_HOME/korva/Erro.wav, ~/.config/korva/Erro.wav by default).
QString caminhoPadraoSomErro();

class SomErro {
  public:
    SomErro();

    void tocar() const noexcept;

    QString arquivo;
    // How the sound goes out; tests listen here (there is no sound card to listen to).
    std::function<bool(const QString& arquivo)> reproduzir;  // false: could not play
    std::function<void()> bip;
};

// Starts aplay on the file, detached; false when there is no aplay or it cannot start.
bool reproduzirComAplay(const QString& arquivo);

}  // namespace korva::forms
