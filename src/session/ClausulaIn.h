#pragma once
// Server-side IN lists: a caller deletes its key, inserts one row per value, uses the key inside
// its own statements as a list of values, and deletes the key again afterwards.

#include "data/Connection.h"

#include <QVariant>

namespace korva::session {

void ApagaClausulaIn(data::Connection& connection, int chave);

// Numbers (16- and 32-bit integers, single, double, unsigned 8-bit) go to NUMERO, dates to DATA,
// texts to CARACTER. Any other kind raises "Tipo de dado inválido!" before touching the database.
void GravaClausulaIn(data::Connection& connection, int chave, const QVariant& valor);

// The column line GravaClausulaIn adds for a value; empty for a kind it does not accept.
QString colunaClausulaIn(const QVariant& valor);

}  // namespace korva::session
