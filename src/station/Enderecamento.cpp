/*
 * Keeps the address list and the chamber panel in step. Opening the list preselects its first
 * address, and moving in it or choosing from the combo box reopens the chamber for the current
 * row. The constructor installs these handlers and they capture this, so the object must live as
 * long as they can be called.
 */
#include "Enderecamento.h"

#include "Contexto.h"
#include "DadosEstacao.h"
#include "forms/DBLookupComboBox.h"

#include <QCheckBox>
#include <QLineEdit>

namespace korva::station {

namespace {
const QString kIdEndereco = QStringLiteral("ID_ENDERECO_ALMOXARIFADO");
}

Enderecamento::Enderecamento(ContextoEstacao& ctx) : ctx_(ctx) {
    DadosEstacao& d = ctx_.dados;
    // The first address offered (lowest filling order) is the one preselected; moving in the
    // list shows its chamber.
    d.cds_Endereco.afterOpen = [this](data::ClientDataSet& lista) {
        if (!lista.isEmpty())
            ctx_.c.DBLookupComboBox5->setKeyValue(lista.fieldByName(kIdEndereco).value());
    };
    d.cds_Endereco.afterScroll = [this](data::ClientDataSet&) { reabrirCamaraAtual(); };
    ctx_.c.DBLookupComboBox5->aoEscolher = [this] {
        reabrirCamaraAtual();
        // With both boxes ticked, choosing an address sends the focus back to the badge field,
        // ready for the next reading.
        if (ctx_.c.CheckBoxEtiqueta->isChecked() && ctx_.c.CheckBoxManual->isChecked())
            ContextoEstacao::focar(ctx_.c.EditCracha);
    };
}

void Enderecamento::recarregarEnderecos() {
    ctx_.dados.abrirEnderecos(ctx_.empresa(), ctx_.dataAbate());
}

void Enderecamento::reabrirCamara(const QVariant& idEndereco) {
    ctx_.dados.abrirCamara(ctx_.dataAbate(), ctx_.parametros.UTILIZA_DESCLASSIFICACAO_BANDA, idEndereco);
}

void Enderecamento::reabrirCamaraAtual() {
    data::ClientDataSet& lista = ctx_.dados.cds_Endereco;
    if (!lista.isActive())
        return;
    // An open but empty list has no row to read, so the chamber is reopened with a null address.
    reabrirCamara(lista.isEmpty() ? QVariant() : lista.fieldByName(kIdEndereco).value());
}

}  // namespace korva::station
