#pragma once
// One-off questions to the database that every screen asks: who is logged in, the server's
// time, the current company, one value of a table, one configuration value. Each builds its own
// query on the given connection (the session's main connection) and frees it on every path.

#include "data/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::session {

// The database user of the session, upper-cased.
QString F_UsuarioBanco(data::Connection& connection);

// "SELECT <resultado> FROM <tabela> WHERE <chave> = :1" plus, when the extra condition is not
// empty, the line "AND (<condicao>)". Table and column names are constants of the calling code;
// the key is bound with its own type. The first column of the first row as text (empty for a
// NULL column); null when no row is found.
QVariant F_BuscaValor(data::Connection& connection, const QString& tabela, const QString& colunaResultado,
                      const QString& colunaChave, const QVariant& chave, const QString& condicao = {});

// The statement F_BuscaValor sends, line by line.
QStringList textoBuscaValor(const QString& tabela, const QString& colunaResultado, const QString& colunaChave,
                            const QString& condicao);

// A column of the system configuration row, with the column's own type; null without a row.
QVariant F_Configuracao(data::Connection& connection, const QString& coluna);

// The session's current company.
int F_EmpresaAtual(data::Connection& connection);

// The server's date and time (whole seconds, the plant's time zone).
QDateTime F_DataServidor(data::Connection& connection);

}  // namespace korva::session
