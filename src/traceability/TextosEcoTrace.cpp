#include "TextosEcoTrace.h"

#include "JsonValor.h"

#include <optional>

namespace korva::traceability {

QString trocaSocketError(const QString& texto) {
    if (texto.toUpper().contains(QLatin1String("SOCKET ERROR")))
        return QStringLiteral("Socket Error - Servidor não Localizado");
    return texto;
}

QString mensagemDoCorpoDeErro(const QString& corpo) {
    std::optional<JsonValor> objeto;
    try {
        objeto = JsonValor::lerObjeto(corpo);
    } catch (const std::exception&) {
        return corpo;
    }
    for (const char* membro : {"error", "message", "code"}) {
        const QString nome = QString::fromLatin1(membro);
        if (objeto->contem(nome))
            return objeto->membro(nome).comoTexto();
    }
    return corpo;
}

}  // namespace korva::traceability
