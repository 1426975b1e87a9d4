#pragma once
// How the client turns a failure into the message it logs.

#include <QString>

namespace korva::traceability {

// "Socket Error - Servidor não Localizado" when the text says, in any letter case, that the
// server could not be reached; the text itself otherwise.
QString trocaSocketError(const QString& texto);

// The message of an error answer: its "error", else "message", else "code" member when it is a
// JSON object that has one; the body itself otherwise.
QString mensagemDoCorpoDeErro(const QString& corpo);

}  // namespace korva::traceability
