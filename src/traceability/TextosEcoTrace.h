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

// The text with every JSON member "password" (its value, whatever it holds) written as
// "password":"***", and, when senha has at least 4 characters, every occurrence of senha as
// *** too. Everything the client logs or raises goes through it: a service that echoes the
// token request in its error answer must not put the account's password in the log.
QString mascaraSenha(const QString& texto, const QString& senha = QString());

}  // namespace korva::traceability
