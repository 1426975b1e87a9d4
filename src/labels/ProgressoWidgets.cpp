#include "ProgressoWidgets.h"

#include <QLabel>
#include <QProgressBar>

namespace korva::labels {

// Printing blocks the screen's thread: each change is painted at once, not when the event loop
// comes back.

void BarraProgressoWidget::mostrar(int maximo) {
    if (!barra_)
        return;
    barra_->setRange(0, qMax(maximo, 0));
    barra_->setValue(0);
    barra_->setVisible(true);
    barra_->repaint();
}

void BarraProgressoWidget::avancar() {
    if (!barra_)
        return;
    barra_->setValue(qMin(barra_->value() + 1, barra_->maximum()));
    barra_->repaint();
}

void BarraProgressoWidget::esconder() {
    if (barra_)
        barra_->setVisible(false);
}

void LegendaWidget::mostrar() {
    if (!legenda_)
        return;
    legenda_->setVisible(true);
    legenda_->repaint();
}

void LegendaWidget::esconder() {
    if (legenda_)
        legenda_->setVisible(false);
}

}  // namespace korva::labels
