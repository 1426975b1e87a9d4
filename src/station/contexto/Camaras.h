#pragma once
// The address list and the chamber panel, read again from the database: after a recording, a
// reversal, a reading that changed the address, or when the operator moves in the list. Every
// room that changes what they show reopens them through here.

#include <QVariant>

namespace korva::station {

struct ContextoEstacao;

// The addresses offered on the screen's slaughter date (the list closed and opened).
void recarregarEnderecos(ContextoEstacao& ctx);
// The same, then the list on `manter` when it is still offered (else on its first address).
void recarregarEnderecos(ContextoEstacao& ctx, const QVariant& manter);
// The chamber panel of the address.
void reabrirCamara(ContextoEstacao& ctx, const QVariant& idEndereco);
// The chamber panel of the address the list is on (empty when the list is), if the list is open.
void reabrirCamaraAtual(ContextoEstacao& ctx);

}  // namespace korva::station
