#pragma once
// The storage address list and the chamber panel: which addresses are offered on the slaughter
// date, and how full the chamber of the chosen address is; and the three checks made before a
// carcass is stored at an address (blocked, storage type and free positions, mixing of
// products). Each check tells the operator why it refuses before answering false.

#include <QVariant>

namespace korva::station {

struct ContextoEstacao;

class Enderecamento {
  public:
    explicit Enderecamento(ContextoEstacao& ctx);

    // True when the address may be used: not blocked, or blocked with no block entry.
    bool F_ValidaEnderecamentoBloqueado(const QVariant& idEndereco);
    // True when the address stores pieces and has a free position for one more.
    bool F_ValidaCapacidadeEndereco(const QVariant& idEndereco);
    // True when the species' product may go into the address.
    bool F_ValidaEndereco(const QVariant& idEspecie, const QVariant& idEndereco);

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
