/*
 * Refreshes the address list and the chamber panel by passing the context's company, slaughter
 * date and band setting to the open calls of DadosEstacao.
 */
#include "Camaras.h"

#include "Contexto.h"
#include "station/dados/DadosEstacao.h"

namespace korva::station {

namespace {
const QString kIdEndereco = QStringLiteral("ID_ENDERECO_ALMOXARIFADO");
}

void recarregarEnderecos(ContextoEstacao& ctx) {
    ctx.dados.abrirEnderecos(ctx.empresa(), ctx.dataAbate());
}

void recarregarEnderecos(ContextoEstacao& ctx, const QVariant& manter) {
    recarregarEnderecos(ctx);
    data::ClientDataSet& lista = ctx.dados.cds_Endereco;
    lista.first();
    // first() has already run, so a null `manter` leaves the list on its first address.
    if (!manter.isNull())
        lista.locate(kIdEndereco, manter);
}

void reabrirCamara(ContextoEstacao& ctx, const QVariant& idEndereco) {
    ctx.dados.abrirCamara(ctx.dataAbate(), ctx.parametros.UTILIZA_DESCLASSIFICACAO_BANDA, idEndereco);
}

void reabrirCamaraAtual(ContextoEstacao& ctx) {
    data::ClientDataSet& lista = ctx.dados.cds_Endereco;
    if (!lista.isActive())
        return;
    // An open but empty list passes a null id, so the panel is still reopened instead of keeping
    // the previous address.
    reabrirCamara(ctx, lista.isEmpty() ? QVariant() : lista.fieldByName(kIdEndereco).value());
}

}  // namespace korva::station
