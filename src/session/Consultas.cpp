/*
 * Small lookups that each build a query on the caller's connection, run it and return one value.
 * Nothing is kept between calls, so each answer is the server's at that moment.
 */
#include "Consultas.h"

#include "data/Query.h"

namespace korva::session {

QString F_UsuarioBanco(data::Connection& connection) {
    data::Query q(connection);
    // session_user is the role that logged in and does not change with SET ROLE. The alias is
    // quoted because USER is a reserved word.
    q.sql() << "SELECT upper(session_user)::varchar(63) AS \"USER\"";
    q.openExpectOneRow();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

QStringList textoBuscaValor(const QString& tabela, const QString& colunaResultado, const QString& colunaChave,
                            const QString& condicao) {
    QStringList lines;
    lines << QStringLiteral("SELECT ") + colunaResultado + QStringLiteral(" FROM ") + tabela +
                 QStringLiteral(" WHERE ") + colunaChave + QStringLiteral(" = :1");
    // The brackets keep an OR inside the condition from loosening the key test: "A = 1 OR B = 2"
    // still applies only to rows with the key.
    if (!condicao.isEmpty())
        lines << QStringLiteral("AND (") + condicao + QLatin1Char(')');
    return lines;
}

// Names and condition go into the statement as plain text, so they must not come from typed input;
// only the key is bound, to the parameter named "1".
QVariant F_BuscaValor(data::Connection& connection, const QString& tabela, const QString& colunaResultado,
                      const QString& colunaChave, const QVariant& chave, const QString& condicao) {
    data::Query q(connection);
    q.sql() = textoBuscaValor(tabela, colunaResultado, colunaChave, condicao);
    q.param(QStringLiteral("1")).setValue(chave);
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).asString();
}

// The column name enters the statement unquoted, so it too must be a constant of the calling code.
QVariant F_Configuracao(data::Connection& connection, const QString& coluna) {
    data::Query q(connection);
    q.sql() << QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM KORVA.CONFIG_KORVA");
    return q.queryValue();
}

int F_EmpresaAtual(data::Connection& connection) {
    data::Query q(connection);
    q.sql() << "SELECT korva.pkg_korva_get_empresa() AS EMPRESA";
    q.openExpectOneRow();
    return q.fieldByName(QStringLiteral("EMPRESA")).asInteger();
}

QDateTime F_DataServidor(data::Connection& connection) {
    data::Query q(connection);
    q.sql() << "SELECT korva.sysdate() AS \"Data\"";
    q.openExpectOneRow();
    // The value is taken before the query is closed, while the row is still there to read.
    const QDateTime value = q.fieldByName(QStringLiteral("Data")).asDateTime();
    q.close();
    return value;
}

}  // namespace korva::session
