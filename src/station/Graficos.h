#pragma once
// "Carregar GRF": the printer graphics packages of the station's label layout, sent to a printer
// port.

namespace korva::station {

struct ContextoEstacao;

class Graficos {
  public:
    explicit Graficos(ContextoEstacao& ctx);

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
