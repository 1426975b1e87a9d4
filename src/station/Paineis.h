#pragma once
// The side panels and the lists' defaults: per-lot counts, the last classified sequence, the
// classified carcasses waiting for the scale (refreshed every 5 s), which side panels are shown,
// and how the pick lists follow each other when they open.

namespace korva::station {

struct ContextoEstacao;

class Paineis {
  public:
    explicit Paineis(ContextoEstacao& ctx);

    // Per-lot panel (only for the plant country code "5860"), last classified sequence,
    // classified carcasses.
    void AtualizaPaineis();
    // Shows the classified-carcass panel, the occurrence panel, both or neither; the window
    // narrows by the right column's width when neither is shown.
    void ConfiguraPaineisLaterais();
    // TimerClassificados: reopen the classified list keeping the operator's row.
    void TimerClassificadosTimer();
    // The per-lot panel is shown (plant country code "5860", read at show).
    bool painelPorLote() const;

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
