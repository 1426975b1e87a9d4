#include "ErroEtiqueta.h"

#include "data/DatabaseError.h"

namespace korva::labels {

QString textoDaFalha(const std::exception& e) {
    if (const auto* etiqueta = dynamic_cast<const ErroEtiqueta*>(&e))
        return etiqueta->message();
    if (const auto* banco = dynamic_cast<const data::DatabaseError*>(&e))
        return banco->message();
    return QString::fromUtf8(e.what());
}

}  // namespace korva::labels
