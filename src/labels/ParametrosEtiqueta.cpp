/*
 * Copies the parameters a statement was bound with into records of name, value and type, finds
 * them again by name, and writes them back onto another statement's parameter. The type travels
 * with the value, so the second binding goes through the matching typed setter.
 */
#include "ParametrosEtiqueta.h"

namespace korva::labels {

TParametrosEtiquetaList::TParametrosEtiquetaList(const data::ParamList& parametros) {
    for (const data::Param& p : parametros)
        Add(std::make_unique<TParametrosEtiqueta>(TParametrosEtiqueta{p.name(), p.value(), p.type()}));
}

void TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> item) {
    itens_.push_back(std::move(item));
}

// The pointer goes to a heap record the list keeps owning, so it survives later calls to Add but
// not the list itself.
PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& nome) const {
    const QString procurado = nome.toUpper();
    for (const auto& item : itens_) {
        if (item->nome.toUpper() == procurado)
            return item.get();
    }
    return nullptr;
}

void aplicarParametro(data::Param& param, const TParametrosEtiqueta& origem) {
    using data::ParamType;
    // Tested before any conversion: toLongLong() on a null variant gives 0, which would bind a
    // real zero instead of NULL.
    if (origem.valor.isNull()) {
        param.setNull(origem.tipoDados);
        return;
    }
    switch (origem.tipoDados) {
        case ParamType::Integer:
            param.setInteger(origem.valor.toLongLong());
            break;
        case ParamType::Float:
            param.setFloat(origem.valor.toDouble());
            break;
        case ParamType::Text:
            param.setText(origem.valor.toString());
            break;
        case ParamType::DateTime:
            param.setDateTime(origem.valor.toDateTime());
            break;
        case ParamType::Date:
            param.setDate(origem.valor.toDate());
            break;
        case ParamType::Boolean:
            param.setBoolean(origem.valor.toBool());
            break;
        // With no type to convert to, the variant is bound as it is.
        case ParamType::Unknown:
            param.setValue(origem.valor);
            break;
    }
}

}  // namespace korva::labels
