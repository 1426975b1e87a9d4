#include "DBEdit.h"

#include "data/DataSet.h"

namespace korva::forms {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

DBEdit::~DBEdit() = default;

void DBEdit::setCampo(data::DataSet& dataSet, const QString& campo) {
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

void DBEdit::mostrar() {
    const int coluna = dataSet_ ? dataSet_->fieldIndex(campo_) : -1;
    if (coluna < 0 || !dataSet_->isActive() || dataSet_->recNo() < 0) {
        clear();
        return;
    }
    setText(data::valueText(dataSet_->currentValue(coluna)));
    setCursorPosition(0);
}

}  // namespace korva::forms
