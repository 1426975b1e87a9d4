#pragma once
// The screen's lifecycle: what it learns when created (workstation, company, peripheral
// settings), what it loads and decides each time it is shown (parameters, panels, lists and
// their defaults, printer ports, timers), and what it lets go when closed.

#include <QString>

namespace korva::station {

struct ContextoEstacao;

class Inicio {
  public:
    explicit Inicio(ContextoEstacao& ctx);

    void FormCreate();
    // Answers whether the screen is ready (false: a start-up error was shown and the remaining
    // steps skipped).
    bool FormShow();
    void FormClose();

    // The workstation's name, computed once.
    QString F_EstacaoTrabalho();
    void VerificaTerminalDIF();
    // Plays the confirmation sound, or beeps.
    void TocaSomOK();

  private:
    void passosComErro();
    void verificarPortas();
    void ultimaClassificacao();

    ContextoEstacao& ctx_;
};

// $KORVA_SOM_OK when set, else Ok.wav beside the station's settings ($XDG_CONFIG_HOME/korva).
QString caminhoPadraoSomOk();

}  // namespace korva::station
