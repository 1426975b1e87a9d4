#pragma once
// The JSON answers the client writes into the integration log in place of the service's
// answer when an attempt fails.
//
// The message is escaped the plain JSON way (quote, backslash and control characters only):
// a message quoting the service, or a transport text with a line break, would otherwise give
// text that does not read as JSON, and the log row would lose its answer and the message.
// Every other message comes out exactly as it always did.

#include <QString>

namespace korva::traceability {

// {"msg":"<message>","success":false}
QString MontaJSONErro(const QString& mensagem);

// {"msg":"<message>","success":"false"}: the form the correlation operation logs for a
// failure before its first attempt.
QString montaJSONErroSucessoTexto(const QString& mensagem);

// {"msg": "<message>", "success": false}: the token request's template, with its blanks.
QString montaJSONErroAutenticacao(const QString& mensagem);

// The message as the inside of a JSON string: \" \\ and control characters escaped, the
// rest (non-ASCII included) unchanged.
QString escapaMensagemJson(const QString& mensagem);

}  // namespace korva::traceability
