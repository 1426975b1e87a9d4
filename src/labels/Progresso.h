#pragma once
// What the label engine drives on the screen while it prints: the progress bar and the caption
// label beside it ("Gerando Etiquetas"). The station hands in adapters of its widgets
// (ProgressoWidgets.h); the engine itself knows no widget. Either may be absent (nullptr).

namespace korva::labels {

class BarraProgresso {
  public:
    virtual ~BarraProgresso() = default;
    virtual void mostrar(int maximo) = 0;  // position 0, then visible
    virtual void avancar() = 0;            // one step
    virtual void esconder() = 0;
};

class LegendaProgresso {
  public:
    virtual ~LegendaProgresso() = default;
    virtual void mostrar() = 0;
    virtual void esconder() = 0;
};

}  // namespace korva::labels
