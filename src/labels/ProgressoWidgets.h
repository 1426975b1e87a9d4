#pragma once
// The station's progress bar and caption label as the label engine sees them.

#include "Progresso.h"

#include <QPointer>

#include <QLabel>
#include <QProgressBar>

namespace korva::labels {

class BarraProgressoWidget : public BarraProgresso {
  public:
    explicit BarraProgressoWidget(QProgressBar* barra) : barra_(barra) {}
    void mostrar(int maximo) override;
    void avancar() override;
    void esconder() override;

  private:
    QPointer<QProgressBar> barra_;
};

class LegendaWidget : public LegendaProgresso {
  public:
    explicit LegendaWidget(QLabel* legenda) : legenda_(legenda) {}
    void mostrar() override;
    void esconder() override;

  private:
    QPointer<QLabel> legenda_;
};

}  // namespace korva::labels
