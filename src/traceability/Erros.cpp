/*
 * Keeps the client's error text as a QString beside the UTF-8 what(), and gets the text of a
 * caught exception by trying the two known types first.
 */
#include "Erros.h"

#include "data/DatabaseError.h"

namespace korva::traceability {

ErroEcoTrace::ErroEcoTrace(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}

QString mensagemDe(const std::exception& erro) {
    if (const auto* e = dynamic_cast<const ErroEcoTrace*>(&erro))
        return e->mensagem();
    if (const auto* e = dynamic_cast<const data::DatabaseError*>(&erro))
        return e->message();
    return QString::fromUtf8(erro.what());
}

}  // namespace korva::traceability
