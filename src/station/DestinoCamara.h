#pragma once
// The chamber destination check, made inside the recording right after the record update: a
// half stored at an address where other halves of the slaughter date already lie is compared
// with the most demanding destination among them. When they do not match the operator is asked
// whether to go on; going on means disqualifying through the reason dialog, declining (or a
// dialog that writes nothing) clears vConfirmaTransacao so that the recording rolls back.
// Destinations with a smaller priority are the more demanding.

#include <QString>

namespace korva::station {

struct ContextoEstacao;

class DestinoCamara {
  public:
    explicit DestinoCamara(ContextoEstacao& ctx);

    void ValidaDestinoCamara();

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
