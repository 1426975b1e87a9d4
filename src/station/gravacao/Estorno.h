#pragma once
// "Estornar": undoes the newest classification of the date made at this kind of station (DIF or
// not) whose carcass is not weighed yet, the first row of the classified-carcasses panel. The
// server routine does the undo and commits it on its own; the station asks first and refreshes
// its panels whatever happened.

namespace korva::station {

struct ContextoEstacao;

class Estorno {
  public:
    explicit Estorno(ContextoEstacao& ctx);

    void bEstornoClick();

  private:
    void estornar();
    void atualizar();
    void abrirClassificadas();

    ContextoEstacao& ctx_;
};

}  // namespace korva::station
