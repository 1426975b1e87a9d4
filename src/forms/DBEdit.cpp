/*
 * Shows a dataset field as text, rewritten from the current row at each notice the dataset sends.
 * The value formatting stands apart from the widget, as a free function that other code can call.
 */
#include "DBEdit.h"

#include "data/DataSet.h"

#include <QLocale>

namespace korva::forms {

QString textoNaTela(const QVariant& valor) {
    const int tipo = valor.typeId();
    // Only double and float values get the Brazilian format; nulls, integers and texts take the
    // dataset's common conversion.
    if (valor.isNull() || (tipo != QMetaType::Double && tipo != QMetaType::Float))
        return data::valueText(valor);
    // A Portuguese screen: decimal comma, no thousands separator (a capacity of 999999 reads as
    // the plant typed it).
    QLocale local(QLocale::Portuguese, QLocale::Brazil);
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    // Uses the fewest digits that still identify the value, so 2.5 reads "2,5" without padding
    // zeros.
    return local.toString(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
}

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
    const QVariant valor = dataSet_->currentValue(coluna);
    setText(textoNaTela(valor));
    // setText leaves the cursor at the end, which would scroll a long text so that its beginning
    // is hidden.
    setCursorPosition(0);
}

}  // namespace korva::forms
