#include "DBEdit.h"

#include "data/DataSet.h"

namespace korva::forms {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

DBEdit::~DBEdit() {
    if (dataSet_)
        dataSet_->unsubscribe(inscricao_);
}

void DBEdit::setCampo(data::DataSet& dataSet, const QString& campo) {
    if (dataSet_)
        dataSet_->unsubscribe(inscricao_);
    dataSet_ = &dataSet;
    campo_ = campo;
    inscricao_ = dataSet.subscribe([this](data::DataSetChange) { mostrar(); });
    mostrar();
}

void DBEdit::mostrar() {
    const int coluna = dataSet_->fieldIndex(campo_);
    if (!dataSet_->isActive() || dataSet_->recNo() < 0 || coluna < 0) {
        clear();
        return;
    }
    setText(data::valueText(dataSet_->currentValue(coluna)));
    setCursorPosition(0);
}

}  // namespace korva::forms
