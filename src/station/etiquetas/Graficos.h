#pragma once
// "Carregar GRF": the printer graphics packages of the station's label layout, sent to a printer
// port (TF_ImpressaoGRF7), and the start-up query of the packages linked to that layout.

#include "data/Query.h"

#include <QMetaObject>

namespace korva::station {

struct ContextoEstacao;

class Graficos {
  public:
    // Wires "Carregar GRF".
    explicit Graficos(ContextoEstacao& ctx);
    ~Graficos();
    Graficos(const Graficos&) = delete;
    Graficos& operator=(const Graficos&) = delete;

    // Work key 99 holds the station's layout alone; the package screen opens modally on it.
    void B_CarregarGRFClick();

    // Start-up: reopens the packages linked to the station's label layout
    // (LAYOUT_ETIQUETA_CLASSIFICACAO). Nothing on the screen reads its rows.
    void reabrirPacotesLayout();
    const data::Query& Q_PacotesLayout() const { return Q_PacotesLayout_; }

  private:
    ContextoEstacao& ctx_;
    data::Query Q_PacotesLayout_;
    QMetaObject::Connection ligacao_;
};

}  // namespace korva::station
