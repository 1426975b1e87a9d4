#pragma once
// The error sound of the message box: a WAV file that is a setting. It plays through an external
// player when one is installed (aplay); the system beep sounds instead when there is no file, the
// file is not a RIFF/WAVE file, there is no player, or the player cannot start or ends in failure.
// A sound never fails anything and never waits: the player's end is watched from the event loop.

#include <QString>

#include <functional>

namespace korva::forms {

// $KORVA_SOM_ERRO when set, else "erro" of korva.conf's [sons], else Erro.wav beside the station's
// settings ($XDG_CONFIG_HOME/korva/Erro.wav, ~/.config/korva/Erro.wav by default).
QString caminhoPadraoSomErro();

// The file starts with a RIFF header of the WAVE form.
bool ehArquivoWav(const QString& arquivo);

class SomErro {
  public:
    SomErro();

    void tocar() const noexcept;

    QString arquivo;
    // The player, called with "-q" and the file; empty: aplay from PATH.
    QString tocador;
    // The fallback; tests count it here (there is no sound card to listen to).
    std::function<void()> bip;
};

}  // namespace korva::forms
