#pragma once
// The screen's lifecycle: what it learns when created (workstation, company, peripheral
// settings), what it loads and decides each time it is shown (parameters, panels, lists and
// their defaults, printer ports, timers), and what it lets go when closed.

#include <QString>

namespace korva::station {

struct ContextoEstacao;

class Inicio {
  public:
    // Where the screen is in its life. Abrindo: the show step is running (it may wait in a box).
    enum class Etapa { Criada, Abrindo, Pronta, Degradada, Fechada };

    // What an action needs of the show step.
    enum class Requisito {
        Parametros,  // the plant's and the workstation's parameters were read
        Etiquetas,   // the label engine exists
        Tela         // the show step ran to its end: everything above, the lists and timers too
    };

    explicit Inicio(ContextoEstacao& ctx);

    void FormCreate();
    // Answers whether the screen is ready (false: a start-up error was shown and the remaining
    // steps skipped).
    bool FormShow();
    void FormClose();

    Etapa etapa() const { return etapa_; }
    // The guard of every action that uses what the show step makes: true when it is there;
    // otherwise the operator is told what is missing and the action must do nothing.
    bool exigir(Requisito requisito);

    // The workstation's name, computed once.
    QString F_EstacaoTrabalho();
    void VerificaTerminalDIF();
    // Plays the confirmation sound, or beeps.
    void TocaSomOK();

  private:
    // The show step's steps, in order; a failure raises and leaves the rest undone.
    void passosComErro();
    // What a previous show left: the band, the scroll flag, the capture of a command, the address.
    void reiniciarEstado();
    // The slaughter date (the server's), the line's storage plan and the system configuration
    // the station needs (raises without the slaughter sequence type).
    void lerDataEConfiguracao();
    // The serial reader, where the workstation has a serial port, and the badge field.
    void prepararLeitor();
    void carregarParametros();
    // What the parameters show or hide: the keep-in-front timer, the age panel, the lists, the
    // address controls and the species list.
    void ajustarControles();
    // The address controls where this station addresses carcasses, and the window's height.
    void ajustarEnderecamento();
    void verificarPortas();
    // The last badge classified on the slaughter date: what "&Última Etiqueta" prints again.
    void lembrarUltimoCracha();
    // The lists' defaults from the highest sequence classified today, else yesterday.
    void ultimaClassificacao();
    // The side panels and the window's width.
    void ajustarPaineisLaterais();

    ContextoEstacao& ctx_;
    Etapa etapa_ = Etapa::Criada;
    bool parametrosLidos_ = false;
};

// $KORVA_SOM_OK when set, else Ok.wav beside the station's settings ($XDG_CONFIG_HOME/korva).
QString caminhoPadraoSomOk();

}  // namespace korva::station
