/*
 * Builds the database exceptions and picks the class to throw from the SQLSTATE, so that callers
 * can catch a lost connection, a duplicate key or a failed transaction apart.
 */
#include "DatabaseError.h"

namespace korva::data {

DatabaseError::DatabaseError(const QString& message, QString sqlState, QString statement, QString detail)
    : std::runtime_error(message.toStdString()),
      message_(message),
      sqlState_(std::move(sqlState)),
      statement_(std::move(statement)),
      detail_(std::move(detail)) {}

void throwDatabaseError(const QString& message, const QString& sqlState, const QString& statement,
                        const QString& detail) {
    // Class 08 is matched by prefix, so 08006 and 08001 both become ConnectionError; codes with no
    // match, empty included, reach the base class.
    if (sqlState.startsWith(QLatin1String("08")))
        throw ConnectionError(message, sqlState, statement, detail);
    if (sqlState == QLatin1String("23505"))
        throw UniqueViolation(message, sqlState, statement, detail);
    if (sqlState == QLatin1String("40001") || sqlState == QLatin1String("40P01"))
        throw SerializationFailure(message, sqlState, statement, detail);
    throw DatabaseError(message, sqlState, statement, detail);
}

}  // namespace korva::data
