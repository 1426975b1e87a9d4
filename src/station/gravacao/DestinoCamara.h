#pragma once
// The chamber destination check, made inside the recording right after the record update: a
// half stored at an address where other halves of the slaughter date already lie is compared
// with the most demanding destination among them. When they do not match the operator is asked
// whether to go on, before the transaction (PerguntaDestino.h); going on means disqualifying
// through the reason dialog, whose rows the run then writes; declining (or a dialog that ends
// without its OK) leaves the half unrecorded. Destinations with a smaller priority are the more
// demanding.

#include "station/contexto/PerguntaDestino.h"

#include <QString>

namespace korva::station {

struct ContextoEstacao;

class DestinoCamara {
  public:
    explicit DestinoCamara(ContextoEstacao& ctx);

    // Inside the run: raises PerguntaPendente unless the question it needs was answered.
    void ValidaDestinoCamara();
    // Outside any transaction: asks the question and opens the reason dialog. True when the
    // operator went on; the answer is kept for the next run.
    bool perguntar(const PerguntaDestino& questao);

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
