#pragma once
// The station's side of the role password check: the answer to the challenge that
// korva.papel_desafio hands out. Neither the password nor anything that could be replayed goes
// to the server; see db/schema/520_papel_senha.sql for the whole exchange.

#include <QByteArray>
#include <QString>

namespace korva::session {

// PBKDF2-HMAC-SHA256 of the password (UTF-8) with the role's salt: the key the rest derives from.
QByteArray chaveSalgadaPapel(const QString& senha, const QByteArray& sal, int iteracoes);

// chave cliente XOR HMAC-SHA256(SHA-256(chave cliente), desafio), where chave cliente is
// HMAC-SHA256(chave salgada, "Client Key") -- the answer korva.papel_entrar checks.
QByteArray respostaDesafioPapel(const QString& senha, const QByteArray& sal, int iteracoes,
                                const QByteArray& desafio);

}  // namespace korva::session
