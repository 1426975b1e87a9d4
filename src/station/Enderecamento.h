#pragma once
// The storage address list and the chamber panel: which addresses are offered on the slaughter
// date, and how full the chamber of the chosen address is. The address checks made before a
// carcass is stored come with the recording.

#include <QVariant>

namespace korva::station {

struct ContextoEstacao;

class Enderecamento {
  public:
    explicit Enderecamento(ContextoEstacao& ctx);

    // Reload the address list for the company and the slaughter date.
    void recarregarEnderecos();
    // Reopen the chamber panel for an address.
    void reabrirCamara(const QVariant& idEndereco);
    // ... for the address list's current row.
    void reabrirCamaraAtual();

  private:
    ContextoEstacao& ctx_;
};

}  // namespace korva::station
