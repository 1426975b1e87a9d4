#pragma once
// The side panels and the lists' defaults: per-lot counts, the last classified sequence, the
// classified carcasses waiting for the scale (refreshed every 5 s), which side panels are shown,
// and how the pick lists follow each other when they open.

namespace korva::station {

struct ContextoEstacao;
class Ocorrencias;

class Paineis {
  public:
    Paineis(ContextoEstacao& ctx, Ocorrencias& ocorrencias);

    // Per-lot panel (only for the plant country code "5860"), last classified sequence,
    // classified carcasses.
    void AtualizaPaineis();
    // Shows the classified-carcass panel, the occurrence panel, both or neither; the window
    // narrows by the right column's width when neither is shown.
    void ConfiguraPaineisLaterais();
    // TimerClassificados: reopen the classified list keeping the operator's row. While the
    // database is unreachable the first failure is shown and the next ones are not (the timer
    // goes on trying every 5 s, and the first refresh that works ends the outage).
    void TimerClassificadosTimer();
    // The per-lot panel is shown (plant country code "5860", read at show).
    bool painelPorLote() const;

  private:
    ContextoEstacao& ctx_;
    Ocorrencias& ocorrencias_;
    bool quedaAvisada_ = false;  // the refresh's lost connection has been shown
};

}  // namespace korva::station
