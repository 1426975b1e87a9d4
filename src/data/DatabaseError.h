#pragma once
// Failures of the database layer. what() is the server's own message text (UTF-8), which is what
// the operator sees; the SQLSTATE and the statement are kept for whoever needs them.

#include <QString>

#include <exception>
#include <stdexcept>

namespace korva::data {

class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const QString& message, QString sqlState = {}, QString statement = {},
                           QString detail = {});

    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }
    const QString& statement() const { return statement_; }
    const QString& detail() const { return detail_; }

  private:
    QString message_;
    QString sqlState_;
    QString statement_;
    QString detail_;
};

// The connection could not be opened, or was lost (SQLSTATE class 08, or a broken connection).
class ConnectionError : public DatabaseError {
  public:
    using DatabaseError::DatabaseError;
};

// 23505: a unique or primary key constraint refused the row.
class UniqueViolation : public DatabaseError {
  public:
    using DatabaseError::DatabaseError;
};

// 40001 and 40P01: the server gave up the transaction; running it again may succeed.
class SerializationFailure : public DatabaseError {
  public:
    using DatabaseError::DatabaseError;
};

// Silent cancellation: a check that has already shown its own message stops the operation with
// this, and callers stop without showing anything more.
class Abort : public std::exception {
  public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Raises the subclass that fits the SQLSTATE.
[[noreturn]] void throwDatabaseError(const QString& message, const QString& sqlState,
                                     const QString& statement = {}, const QString& detail = {});

}  // namespace korva::data
