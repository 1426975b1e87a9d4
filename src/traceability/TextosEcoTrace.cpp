/*
 * Stateless text steps for failure messages: one rewords an unreachable server, one picks the
 * message out of an error body, one masks passwords. They do not call one another, so the caller
 * has to run the final text through the masking itself.
 */
#include "TextosEcoTrace.h"

#include "JsonValor.h"

#include <QRegularExpression>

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
    // The first name present wins, whatever its value: a body with both "message" and "code" gives
    // "message".
    for (const char* membro : {"error", "message", "code"}) {
        const QString nome = QString::fromLatin1(membro);
        if (objeto->contem(nome))
            return objeto->membro(nome).comoTexto();
    }
    return corpo;
}

QString mascaraSenha(const QString& texto, const QString& senha) {
    // The member as JSON writes it, or escaped once more inside a JSON string (an answer
    // quoting the request as text): "password":"…" or \"password\":\"…\".
    static const QRegularExpression membro(QStringLiteral(
        R"re(("password"\s*:\s*)"(?:[^"\\]|\\.)*"|(\\"password\\"\s*:\s*)\\"(?:[^"\\]|\\[^"])*\\")re"));
    QString s = texto;
    if (s.contains(QLatin1String("password"))) {
        QString saida;
        qsizetype ultimo = 0;
        for (auto it = membro.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            saida += QStringView(s).mid(ultimo, m.capturedStart() - ultimo);
            // Only the group of the form that matched is filled, so the replacement keeps the
            // quoting it found, plain or escaped.
            saida += m.capturedLength(1) > 0 ? m.captured(1) + QStringLiteral("\"***\"")
                                             : m.captured(2) + QStringLiteral("\\\"***\\\"");
            ultimo = m.capturedEnd();
        }
        saida += QStringView(s).mid(ultimo);
        s = saida;
    }
    // A very short password would also hit ordinary text: with "12", a status 412 would read 4***.
    if (senha.size() >= 4)
        s.replace(senha, QStringLiteral("***"));
    return s;
}

}  // namespace korva::traceability
