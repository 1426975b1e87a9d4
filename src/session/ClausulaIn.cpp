/*
 * Keeps lists of values as rows under a numeric key, for other statements to use. The type of each
 * value picks the column it is stored in.
 */
#include "ClausulaIn.h"

#include "data/DatabaseError.h"
#include "data/Query.h"

namespace korva::session {

void ApagaClausulaIn(data::Connection& connection, int chave) {
    data::Query q(connection);
    q.sql() << "DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :Chave";
    q.param(QStringLiteral("Chave")).setInteger(chave);
    q.execSql();
}

// The returned text also closes the column list of the INSERT, so the bracket belongs to it. Null
// values and types outside the cases give an empty text, which GravaClausulaIn turns into an
// error.
QString colunaClausulaIn(const QVariant& valor) {
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Float:
        case QMetaType::Double:
        case QMetaType::UChar:
            return QStringLiteral("NUMERO ) ");
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return QStringLiteral("DATA )");
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return QStringLiteral("CARACTER ) ");
        default:
            return {};
    }
}

void GravaClausulaIn(data::Connection& connection, int chave, const QVariant& valor) {
    const QString coluna = colunaClausulaIn(valor);
    if (coluna.isEmpty())
        throw data::DatabaseError(QStringLiteral("Tipo de dado inválido!"));
    data::Query q(connection);
    q.sql() << "INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , " << coluna << "VALUES ( :CHAVE , :DADOS )";
    q.param(QStringLiteral("CHAVE")).setInteger(chave);
    // Bytes are bound as text, one character per byte, because they go to the same column as
    // strings.
    q.param(QStringLiteral("DADOS"))
        .setValue(valor.typeId() == QMetaType::QByteArray ? QVariant(QString::fromLatin1(valor.toByteArray()))
                                                          : valor);
    q.execSql();
}

}  // namespace korva::session
