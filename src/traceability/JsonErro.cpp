/*
 * Writes error messages as small JSON objects by joining fixed text around an escaped message. The
 * three builders share the escaping and differ in form: success is a boolean or the text "false",
 * and one puts a space after each colon.
 */
#include "JsonErro.h"

#include "JsonValor.h"

namespace korva::traceability {

QString escapaMensagemJson(const QString& mensagem) {
    QString s;
    s.reserve(mensagem.size());
    for (const QChar qc : mensagem) {
        const char16_t c = qc.unicode();
        if (acrescentaEscapeCurto(s, c))
            continue;
        if (c < 0x20)
            s += QStringLiteral("\\u") +
                 QStringLiteral("%1").arg(unsigned(c), 4, 16, QLatin1Char('0')).toUpper();
        else
            s += qc;
    }
    return s;
}

QString MontaJSONErro(const QString& mensagem) {
    return QStringLiteral("{\"msg\":\"") + escapaMensagemJson(mensagem) +
           QStringLiteral("\",\"success\":false}");
}

QString montaJSONErroSucessoTexto(const QString& mensagem) {
    return QStringLiteral("{\"msg\":\"") + escapaMensagemJson(mensagem) +
           QStringLiteral("\",\"success\":\"false\"}");
}

QString montaJSONErroAutenticacao(const QString& mensagem) {
    return QStringLiteral("{\"msg\": \"") + escapaMensagemJson(mensagem) +
           QStringLiteral("\", \"success\": false}");
}

}  // namespace korva::traceability
