#include "support/TestDatabase.h"

#include "data/DatabaseError.h"

#include <QCoreApplication>
#include <QUuid>

#include <libpq-fe.h>

#include <stdexcept>

namespace korva::test {

namespace {

// Administrative statements run on the maintenance database, outside the code under test.
void adminExec(const QString& sql) {
    const char* keys[] = {"dbname", nullptr};
    const char* values[] = {"postgres", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot reach the test cluster: " + message);
    }
    PGresult* res = PQexec(conn, sql.toUtf8().constData());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    const std::string message = ok ? std::string() : PQresultErrorMessage(res);
    PQclear(res);
    PQfinish(conn);
    if (!ok)
        throw std::runtime_error(sql.toStdString() + ": " + message);
}

QString templateName() {
    const QByteArray env = qgetenv("KORVA_TEST_TEMPLATE");
    return env.isEmpty() ? QStringLiteral(KORVA_TEST_TEMPLATE) : QString::fromUtf8(env);
}

}  // namespace

QString testRolePassword() {
    return QStringLiteral(KORVA_TEST_ROLE_PASSWORD);
}

ScratchDatabase::ScratchDatabase()
    : name_(QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16)) {
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name_, templateName()));
}

ScratchDatabase::~ScratchDatabase() {
    try {
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (const std::exception&) {
        // The cluster is thrown away at the end of the run anyway.
    }
}

data::ConnectionSettings ScratchDatabase::settings() const {
    data::ConnectionSettings s;
    s.server = QStringLiteral("dbname=") + name_;
    s.applicationName = QStringLiteral("korva_tests");
    return s;
}

void DatabaseTest::SetUp() {
    database_ = std::make_unique<ScratchDatabase>();
    connection_.setSettings(database_->settings());
    connection_.open();
}

void DatabaseTest::TearDown() {
    connection_.close();
    database_.reset();
}

void DatabaseTest::exec(const QString& sql) {
    connection_.execute(sql);
}

QVariant DatabaseTest::scalar(const QString& sql) {
    const data::ResultSet r = connection_.execute(sql);
    return r.rows.empty() || r.rows[0].empty() ? QVariant() : r.rows[0][0];
}

}  // namespace korva::test
