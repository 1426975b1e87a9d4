/*
 * Mirrors a dataset's rows as combo entries, with the entry index equal to the row number. Changes
 * of content rebuild the entries, while a plain move only changes the selection. A choice by the
 * operator moves the dataset, and its Scrolled notice brings the selection back into line.
 */
#include "DBLookupComboBox.h"

#include "Protegido.h"
#include "data/DataSet.h"

namespace korva::forms {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent) {
    // Moving the list runs its scroll handler, and the choice handler may run SQL: both may throw.
    connect(this, &QComboBox::activated, this, protegido(this, [this](int linha) {
                if (!lista_ || sincronizando_)
                    return;
                lista_->moveTo(linha);
                if (aoEscolher)
                    aoEscolher();
            }));
}

DBLookupComboBox::~DBLookupComboBox() = default;

void DBLookupComboBox::setLista(data::DataSet& lista, const QString& campoChave, const QString& campoLista) {
    inscricao_.reset();
    lista_ = &lista;
    campoChave_ = campoChave;
    campoLista_ = campoLista;
    inscricao_ = lista.subscribe([this](data::DataSetChange m) {
        if (m == data::DataSetChange::Destroyed)
            lista_ = nullptr;
        // Destroyed takes the reload branch as well, where the null pointer leaves the combo
        // empty. A state change alters neither rows nor texts, so it costs no reload.
        if (m == data::DataSetChange::Scrolled)
            seguirLista();
        else if (m != data::DataSetChange::StateChanged)
            recarregar();
    });
    recarregar();
}

void DBLookupComboBox::recarregar() {
    sincronizando_ = true;
    clear();
    const int coluna = lista_ ? lista_->fieldIndex(campoLista_) : -1;
    if (coluna >= 0 && lista_->isActive()) {
        for (int linha = 0; linha < lista_->recordCount(); ++linha)
            addItem(data::valueText(lista_->valueAt(linha, coluna)));
    }
    sincronizando_ = false;
    // Qt makes the first entry added to an empty combo current, so the dataset's own row must be
    // selected again after filling.
    seguirLista();
}

void DBLookupComboBox::seguirLista() {
    sincronizando_ = true;
    // A move may be announced before the entries are rebuilt; a row number beyond them then
    // selects nothing. With 3 entries, row 3 gives -1.
    setCurrentIndex(lista_ && lista_->isActive() && lista_->recNo() < count() ? lista_->recNo() : -1);
    sincronizando_ = false;
}

// Reads the key at the combo's selected row, not at the dataset's cursor.
QVariant DBLookupComboBox::keyValue() const {
    const int coluna = lista_ ? lista_->fieldIndex(campoChave_) : -1;
    if (coluna < 0 || currentIndex() < 0)
        return {};
    return lista_->valueAt(currentIndex(), coluna);
}

bool DBLookupComboBox::setKeyValue(const QVariant& chave) {
    // The combo is not touched here: the move made by locate returns as a notice and selects the
    // entry.
    return lista_ && lista_->isActive() && lista_->locate(campoChave_, chave);
}

}  // namespace korva::forms
