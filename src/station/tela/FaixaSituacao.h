#pragma once
// The status strip under the screen's columns: the last half recorded (badge, band, time) and what
// became of it, each part plainly said: recorded or not (refused, or cancelled by the operator),
// its labels printed or failed, its report to the traceability service sent or still owed; and
// how many halves this screen recorded today. It follows the recording's hooks (AoConcluir,
// AoMudarEnvio); nothing here waits or asks.

#include "station/contexto/Contexto.h"

#include <QDate>

namespace korva::station {

class FaixaSituacao {
  public:
    explicit FaixaSituacao(ContextoEstacao& ctx);

  private:
    void concluida(const DesfechoMeia& meia);
    void envio(int devidos);
    void mostrar();

    ContextoEstacao& ctx_;
    std::optional<DesfechoMeia> ultima_;
    int envioDevido_ = -1;  // of the last recording: sends owed (0: delivered; -1: it owed none)
    QDate dia_;
    int meiasHoje_ = 0;
};

}  // namespace korva::station
