#include "Connection.h"

#include "DatabaseError.h"
#include "NamedParams.h"

#include <libpq-fe.h>
#include <QHash>

namespace korva::data {

namespace {

struct ConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ConnPtr = std::unique_ptr<PGconn, ConnDeleter>;
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

void ignoreNotice(void*, const char*) {}

// Beyond this many texts a connection prepares nothing more: texts built at run time (the search
// dialogs' filters) must not fill the server's memory.
constexpr size_t kMaxPreparados = 256;

// The server no longer has the statement, or its result changed shape with the table under it:
// forget it and prepare it again next time.
bool preparoPerdido(const char* state) {
    return state && (qstrcmp(state, "26000") == 0 || qstrcmp(state, "0A000") == 0);
}

const QString kTransacaoPerdida =
    QStringLiteral("A conexão com o banco de dados caiu no meio da transação: nada dela foi gravado.");

QString trimmedMessage(const char* text) {
    return QString::fromUtf8(text).trimmed();
}

bool looksLikeConnectionString(const QString& server) {
    return server.startsWith(QLatin1String("postgresql://")) ||
           server.startsWith(QLatin1String("postgres://")) || server.contains(QLatin1Char('='));
}

}  // namespace

struct Connection::Handle {
    ConnPtr conn;
    // The link broke under a statement (the server went away or ended the session): the next
    // statement opens the connection again, with the same settings and set-up.
    bool lost = false;
    // Between BEGIN and its COMMIT or ROLLBACK, as the caller sees it. A transaction whose link
    // broke is gone on the server; until the caller ends it, nothing runs (a statement on a new
    // connection would be written on its own, outside the transaction).
    bool transaction = false;
    bool reconnecting = false;  // open() called by the next statement after a broken link
    // Statements with parameters prepared on this connection, by text and parameter types: the
    // station sends the same few dozen texts all day, and parsing them again each time is a good
    // part of a recording's database time. Lost with the connection.
    QHash<QByteArray, QByteArray> prepared;
    int preparedCount = 0;
};

Connection::Connection() : handle_(std::make_unique<Handle>()) {}

Connection::~Connection() {
    close();
}

void Connection::open() {
    close();
    const QByteArray server = settings_.server.toUtf8();
    const QByteArray user = settings_.user.toUtf8();
    const QByteArray password = settings_.password.toUtf8();
    const QByteArray appName = settings_.applicationName.toUtf8();
    const QByteArray timeout = QByteArray::number(settings_.connectTimeoutSeconds);

    // Our defaults first, so that a connection string or service can still set its own.
    std::vector<const char*> keys{"client_encoding", "connect_timeout", "application_name"};
    std::vector<const char*> values{"UTF8", timeout.constData(), appName.constData()};
    if (!server.isEmpty()) {
        keys.push_back(looksLikeConnectionString(settings_.server) ? "dbname" : "service");
        values.push_back(server.constData());
    }
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);

    ConnPtr conn(PQconnectdbParams(keys.data(), values.data(), 1));
    if (!conn)
        throw ConnectionError(QStringLiteral("Sem memória para abrir a conexão"));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw ConnectionError(trimmedMessage(PQerrorMessage(conn.get())), QStringLiteral("08001"));
    PQsetNoticeProcessor(conn.get(), ignoreNotice, nullptr);
    handle_->conn = std::move(conn);
    // Quoted literals (the search dialogs') rely on backslashes being plain characters, whatever
    // the database or role says.
    const char* conforming = PQparameterStatus(handle_->conn.get(), "standard_conforming_strings");
    if (!conforming || qstrcmp(conforming, "on") != 0) {
        try {
            execute(QStringLiteral("SET standard_conforming_strings = on"));
        } catch (...) {
            close();
            throw;
        }
    }

    if (afterConnect_) {
        try {
            afterConnect_(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Connection::close() noexcept {
    handle_->conn.reset();
    handle_->prepared.clear();
    handle_->lost = false;
    handle_->transaction = false;
}

void Connection::reconnect() {
    handle_->lost = false;
    struct Reabrindo {
        bool& flag;
        explicit Reabrindo(bool& f) : flag(f) { flag = true; }
        ~Reabrindo() { flag = false; }
    } reabrindo{handle_->reconnecting};
    try {
        open();
    } catch (const DatabaseError& e) {
        handle_->lost = true;
        throw ConnectionError(QStringLiteral("Sem conexão com o banco de dados: ") + e.message(),
                              QStringLiteral("08001"));
    }
}

bool Connection::lost() const {
    return handle_->lost;
}

bool Connection::reconnecting() const {
    return handle_->reconnecting;
}

bool Connection::isOpen() const {
    return handle_->conn && PQstatus(handle_->conn.get()) == CONNECTION_OK;
}

bool Connection::inTransaction() const {
    if (!handle_->conn)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(handle_->conn.get());
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void Connection::startTransaction() {
    if (inTransaction() || handle_->transaction)
        throw DatabaseError(QStringLiteral("Já existe uma transação aberta nesta conexão."));
    execute(QStringLiteral("BEGIN"));
    handle_->transaction = true;
}

void Connection::commit() {
    if (handle_->transaction && handle_->lost) {
        handle_->transaction = false;
        throw ConnectionError(kTransacaoPerdida, QStringLiteral("08006"));
    }
    handle_->transaction = false;
    const bool failedBefore = handle_->conn && PQtransactionStatus(handle_->conn.get()) == PQTRANS_INERROR;
    execute(QStringLiteral("COMMIT"));
    // A transaction that an earlier error aborted ends in ROLLBACK: never report that as a commit.
    if (failedBefore)
        throw DatabaseError(
            QStringLiteral("A transação foi desfeita: um comando anterior falhou e nada foi gravado."),
            QStringLiteral("25P02"));
}

void Connection::rollback() {
    // A broken link took the transaction with it: there is nothing left to undo.
    handle_->transaction = false;
    if (!handle_->lost && inTransaction())
        execute(QStringLiteral("ROLLBACK"));
}

ResultSet Connection::execute(const QString& sql, const ParamList& params) {
    if (handle_->lost) {
        if (handle_->transaction)
            throw ConnectionError(kTransacaoPerdida, QStringLiteral("08006"), sql);
        reconnect();
    }
    if (!handle_->conn)
        throw ConnectionError(QStringLiteral("A conexão com o banco de dados não está aberta."),
                              QStringLiteral("08003"), sql);
    const QByteArray text = sql.toUtf8();
    std::vector<QByteArray> wire;
    std::vector<const char*> values;
    std::vector<unsigned> types;
    wire.reserve(params.size());
    for (const Param& p : params) {
        wire.push_back(p.wireText());
        values.push_back(p.isNull() ? nullptr : wire.back().constData());
        types.push_back(p.wireType());
    }
    PGconn* conn = handle_->conn.get();
    const int count = int(params.size());
    auto ok = [](const ResultPtr& r) {
        const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    };
    auto sqlState = [](const ResultPtr& r) {
        return r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
    };

    ResultPtr res;
    if (count > 0) {
        QByteArray key = text;
        key.append('\0').append(reinterpret_cast<const char*>(types.data()),
                                qsizetype(types.size() * sizeof(unsigned)));
        auto found = handle_->prepared.find(key);
        if (found == handle_->prepared.end() && size_t(handle_->prepared.size()) < kMaxPreparados) {
            const QByteArray name = "korva_" + QByteArray::number(++handle_->preparedCount);
            res.reset(PQprepare(conn, name.constData(), text.constData(), count, types.data()));
            // A refused text is reported below as its execution would have been.
            if (ok(res)) {
                found = handle_->prepared.insert(key, name);
                res.reset();
            }
        }
        if (!res && found != handle_->prepared.end()) {
            res.reset(PQexecPrepared(conn, found->constData(), count, values.data(), nullptr, nullptr, 0));
            if (!ok(res) && preparoPerdido(sqlState(res)) && PQstatus(conn) == CONNECTION_OK) {
                handle_->prepared.erase(found);
                // Outside a transaction the refusal undid nothing: send the text itself.
                if (!inTransaction())
                    res.reset();
            }
        }
    }
    if (!res)
        res.reset(
            PQexecParams(conn, text.constData(), count, types.data(), values.data(), nullptr, nullptr, 0));
    if (!ok(res)) {
        const char* state = sqlState(res);
        const char* primary = res ? PQresultErrorField(res.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const char* detail = res ? PQresultErrorField(res.get(), PG_DIAG_MESSAGE_DETAIL) : nullptr;
        const QString message = primary ? trimmedMessage(primary) : trimmedMessage(PQerrorMessage(conn));
        // A failure the server did not answer (no SQLSTATE) may be a link that broke as the
        // statement was sent: libpq tells of it before it has read the end of the stream, with
        // the connection still reported good. Reading what is left settles it.
        if (PQstatus(conn) != CONNECTION_OK ||
            (!state && (!PQconsumeInput(conn) || PQstatus(conn) != CONNECTION_OK))) {
            handle_->lost = true;
            throw ConnectionError(message, QStringLiteral("08006"), sql);
        }
        throwDatabaseError(message, state ? QString::fromLatin1(state) : QString(), sql,
                           detail ? trimmedMessage(detail) : QString());
    }

    ResultSet out;
    PGresult* r = res.get();
    const char* tuples = PQcmdTuples(r);
    out.affectedRows = (tuples && *tuples) ? QByteArray(tuples).toLongLong() : 0;
    const int columns = PQnfields(r);
    const int rows = PQntuples(r);
    out.fields.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        const ColumnType t = mapColumnType(PQftype(r, c), PQfmod(r, c));
        FieldDef def;
        def.name = QString::fromUtf8(PQfname(r, c));
        def.type = t.type;
        def.size = t.size;
        def.precision = t.precision;
        def.scale = t.scale;
        out.fields.push_back(std::move(def));
    }
    out.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        std::vector<QVariant> decoded(columns);
        for (int c = 0; c < columns; ++c) {
            if (!PQgetisnull(r, row, c))
                decoded[c] = decodeValue(out.fields[c].type, PQgetvalue(r, row, c), PQgetlength(r, row, c));
        }
        out.rows.push_back(std::move(decoded));
    }
    return out;
}

ResultSet Connection::execute(const QString& sql,
                              std::initializer_list<std::pair<QString, QVariant>> params) {
    const CompiledSql compiled = compileNamedParams(sql);
    ParamList positional;
    for (const QString& name : compiled.names) {
        Param p(name);
        bool found = false;
        for (const auto& [given, value] : params) {
            if (given.compare(name, Qt::CaseInsensitive) == 0) {
                p.setValue(value);
                found = true;
                break;
            }
        }
        if (!found)
            throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
        positional.push_back(std::move(p));
    }
    return execute(compiled.text, positional);
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.startTransaction();
    active_ = true;
}

Transaction::~Transaction() noexcept {
    if (!active_)
        return;
    try {
        connection_.rollback();
    } catch (...) {
        // The connection is gone: the server has dropped the transaction with it.
    }
}

void Transaction::commit() {
    active_ = false;
    connection_.commit();
}

void Transaction::rollback() {
    active_ = false;
    connection_.rollback();
}

}  // namespace korva::data
