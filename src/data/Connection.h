#pragma once
// The database connection: opened with settings given at run time, an after-connect hook that
// runs on every successful open, transactions, and statement execution.

#include "FieldDef.h"
#include "Param.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace korva::data {

struct ConnectionSettings {
    // A pg_service.conf service name, or a connection URI ("postgresql://...") or
    // "key=value" connection string.
    QString server;
    QString user;
    QString password;
    // Shown in pg_stat_activity, so a DBA can tell the stations apart.
    QString applicationName = QStringLiteral("korva_classificacao");
    int connectTimeoutSeconds = 10;
};

// What a statement returned: column descriptions, rows decoded into QVariants (NULL is an
// invalid QVariant), and the number of rows it touched.
struct ResultSet {
    std::vector<FieldDef> fields;
    std::vector<std::vector<QVariant>> rows;
    qint64 affectedRows = 0;
};

class Connection {
  public:
    using Hook = std::function<void(Connection&)>;

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setSettings(const ConnectionSettings& settings) { settings_ = settings; }
    const ConnectionSettings& settings() const { return settings_; }

    // Runs right after every successful open; a failure there fails the open and closes.
    void setAfterConnect(Hook hook) { afterConnect_ = std::move(hook); }

    void open();  // closes first when already open
    void close() noexcept;
    bool isOpen() const;

    // The link broke under a statement. The next statement outside a transaction opens the
    // connection again (the after-connect set-up runs again) and, when that fails, throws
    // ConnectionError and stays lost, so every later statement tries again. Inside a transaction
    // every statement and the commit throw ConnectionError until the caller rolls back (the
    // server has already dropped the transaction). A failed statement is never run again: it may
    // have been done before the link broke.
    bool lost() const;
    // True while such a statement opens the connection again (the after-connect hook may restore
    // what the session had, rather than start afresh).
    bool reconnecting() const;

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs a statement whose parameters are already positional ($1, $2, ...), params[i] being
    // $(i+1). Throws DatabaseError (or a subclass) with the server's message on failure.
    ResultSet execute(const QString& sql, const ParamList& params = {});

    // Runs a statement with named parameters (":NAME"), given as name/value pairs.
    ResultSet execute(const QString& sql, std::initializer_list<std::pair<QString, QVariant>> params);

  private:
    void reconnect();

    struct Handle;
    std::unique_ptr<Handle> handle_;
    ConnectionSettings settings_;
    Hook afterConnect_;
};

// A transaction in the way libpqxx does it: constructing it begins it, commit() is explicit,
// and leaving the scope without a commit rolls back.
class Transaction {
  public:
    explicit Transaction(Connection& connection);
    ~Transaction() noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

  private:
    Connection& connection_;
    bool active_ = false;
};

}  // namespace korva::data
