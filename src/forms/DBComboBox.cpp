/*
 * Carries a field's value both ways between a dataset row and the combo. Each dataset notice ends
 * in mostrar(), which selects the matching entry; an operator's choice goes through escolher(),
 * which posts it to the row. sincronizando_ marks the first direction so that it cannot set off
 * the second.
 */
#include "DBComboBox.h"

#include "Protegido.h"
#include "data/ClientDataSet.h"

namespace korva::forms {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, protegido(this, [this](int indice) { escolher(indice); }));
}

DBComboBox::~DBComboBox() = default;

void DBComboBox::setCampo(data::ClientDataSet& dataSet, const QString& campo) {
    // Dropped before the pointer changes: a Destroyed notice from the former dataset would
    // otherwise clear the new binding.
    inscricao_.reset();
    dataSet_ = &dataSet;
    campo_ = campo;
    inscricao_ = dataSet.subscribe([this](data::DataSetChange m) {
        if (m == data::DataSetChange::Destroyed)
            dataSet_ = nullptr;
        mostrar();
    });
    mostrar();
}

void DBComboBox::mostrar() {
    sincronizando_ = true;
    const int coluna = dataSet_ ? dataSet_->fieldIndex(campo_) : -1;
    if (coluna < 0 || !dataSet_->isActive() || dataSet_->recNo() < 0)
        setCurrentIndex(-1);
    else
        setCurrentIndex(findText(data::valueText(dataSet_->currentValue(coluna))));
    sincronizando_ = false;
}

void DBComboBox::escolher(int indice) {
    if (!dataSet_ || sincronizando_ || !dataSet_->isActive() || dataSet_->recNo() < 0)
        return;
    const QString texto = itemText(indice);
    // Choosing the value already held neither posts nor calls aoMudar.
    if (texto == data::valueText(dataSet_->currentValue(dataSet_->fieldIndex(campo_))))
        return;
    dataSet_->edit();
    dataSet_->fieldByName(campo_).setValue(texto);
    try {
        dataSet_->post();
    } catch (...) {
        // The refused edit is dropped first, so mostrar() reads the row's former value; the error
        // then goes on to the protegido wrapper.
        dataSet_->cancel();
        mostrar();
        throw;
    }
    if (aoMudar)
        aoMudar();
}

}  // namespace korva::forms
