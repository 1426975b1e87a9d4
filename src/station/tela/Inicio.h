#pragma once
// The screen's lifecycle: what it learns when created (workstation, company, peripheral
// settings), what it loads and decides each time it is shown (parameters, panels, lists and
// their defaults, printer ports, timers), and what it lets go when closed.

#include "station/contexto/Prontidao.h"

#include <QString>

namespace korva::station {

struct ContextoEstacao;
class Comandos;
class Etiquetas;
class Graficos;
class Identificacao;
class LeitorCracha;
class Paineis;
class Rastreabilidade;

class Inicio {
  public:
    using Etapa = Prontidao::Etapa;
    using Requisito = Prontidao::Requisito;

    // The concerns the start-up prepares and asks.
    struct Partes {
        Identificacao& identificacao;
        LeitorCracha& leitor;
        Comandos& comandos;
        Etiquetas& etiquetas;
        Graficos& graficos;
        Paineis& paineis;
        Rastreabilidade& rastreabilidade;
    };

    Inicio(ContextoEstacao& ctx, const Partes& partes);

    void FormCreate();
    // Answers whether the screen is ready (false: a start-up error was shown and the remaining
    // steps skipped).
    bool FormShow();
    void FormClose();

    Etapa etapa() const;

    // The workstation's name, computed once.
    QString F_EstacaoTrabalho();
    void VerificaTerminalDIF();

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
    Identificacao& identificacao_;
    LeitorCracha& leitor_;
    Comandos& comandos_;
    Etiquetas& etiquetas_;
    Graficos& graficos_;
    Paineis& paineis_;
    Rastreabilidade& rastreabilidade_;
};

}  // namespace korva::station
