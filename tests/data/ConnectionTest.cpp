/*
 * Runs connections, transactions and queries against a live PostgreSQL server and checks what the
 * caller sees when things go right or break. The fixture creates one small table before each test;
 * exec and scalar work on the fixture's connection_, so they take part in a Transaction opened on
 * it. The tests of a broken session add a second connection, c_, which is killed from connection_,
 * and connection_ then reports what was really written. Errors are judged by exception kind and by
 * text, since callers rely on both.
 */
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "support/TestDatabase.h"

#include <QThread>

namespace korva::data {
namespace {

using test::DatabaseTest;

// The table starts with three columns, which the prepared-statement test counts on when it looks
// for four fields after an ADD COLUMN and three after the DROP.
class ConnectionTest : public DatabaseTest {
  protected:
    void SetUp() override {
        // The base set-up goes first: exec comes from the base fixture and needs its database
        // ready.
        DatabaseTest::SetUp();
        exec(
            "CREATE TABLE public.amostra (id numeric(8,0) PRIMARY KEY, texto varchar(20), quando "
            "timestamp(0))");
    }
};

TEST_F(ConnectionTest, ErrorsCarryTheServerMessageAndTheirKind) {
    exec("INSERT INTO public.amostra (id) VALUES (1)");
    try {
        exec("INSERT INTO public.amostra (id) VALUES (1)");
        FAIL() << "duplicate key accepted";
    } catch (const UniqueViolation& e) {
        // 23505 is the SQLSTATE for a unique violation. The text check below it also needs a
        // server that answers in English.
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_TRUE(e.message().startsWith("duplicate key value violates unique constraint")) << e.what();
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
    }
    EXPECT_THROW(exec("SELECT * FROM public.nao_existe"), DatabaseError);
    try {
        // The accented text must come back whole, and the comparison is for equality, so a
        // severity prefix or a trailing line break left in message() would fail it.
        exec("DO $$ BEGIN RAISE EXCEPTION 'Mensagem do servidor: ção'; END $$");
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Mensagem do servidor: ção"));
    }
}

TEST_F(ConnectionTest, OpenFailureIsAConnectionErrorWithLibpqText) {
    Connection c;
    ConnectionSettings s;
    // The server setting takes libpq's keyword=value form. The name is built from this test's own
    // database name, so it does not collide with one that exists.
    s.server = "dbname=nao_existe_" + database_->name();
    c.setSettings(s);
    try {
        c.open();
        FAIL() << "opened a missing database";
    } catch (const ConnectionError& e) {
        EXPECT_TRUE(e.message().contains("does not exist")) << e.what();
    }
    EXPECT_FALSE(c.isOpen());
}

TEST_F(ConnectionTest, AfterConnectRunsOnEveryOpenAndItsFailureFailsTheOpen) {
    Connection c;
    c.setSettings(database_->settings());
    int runs = 0;
    // The hook receives the connection while open() is still running and can already execute on
    // it.
    c.setAfterConnect([&](Connection& conn) {
        ++runs;
        conn.execute("SELECT set_config('korva.teste', 'x', false)");
    });
    c.open();
    // Opening an open connection is not a no-op: it connects again and runs the hook again, hence
    // two runs.
    c.open();
    EXPECT_EQ(runs, 2);
    // Division by zero is a plain statement error, not a connection failure, yet it must still
    // fail the open and leave c closed, although c was open before the call.
    c.setAfterConnect([](Connection& conn) { conn.execute("SELECT 1/0"); });
    EXPECT_THROW(c.open(), DatabaseError);
    EXPECT_FALSE(c.isOpen());
}

// The server ends the session under the connection, as a restart or a DBA would.
class QuedaDeConexaoTest : public ConnectionTest {
  protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        c_.setSettings(database_->settings());
        // Installed before the first open, so preparos_ is 1 when a test body starts. A later
        // value of 2 therefore means exactly one reconnection.
        c_.setAfterConnect([this](Connection& conn) {
            ++preparos_;
            // The false makes the setting last for the session, not just the transaction. It dies
            // with the session, so finding it again proves that the set-up ran on the new one.
            conn.execute("SELECT set_config('korva.sessao', 'pronta', false)");
        });
        c_.open();
    }
    // Kills c_'s session from connection_ and waits for it to disappear. c_ is not told: it finds
    // out at its next statement, which is the moment the tests examine. The pid has to be read
    // through c_ itself, while its session still lives.
    void derrubar() {
        const QVariant pid = c_.execute("SELECT pg_backend_pid()").rows[0][0];
        connection_.execute("SELECT pg_terminate_backend(:PID::integer)", {{"PID", pid}});
        // The server takes a moment to end it.
        for (int i = 0; i < 100; ++i) {
            // pg_terminate_backend only signals the process, so the pid is polled, up to 100 times
            // with 20 ms between, about two seconds. Keep connection_ outside a transaction here:
            // PostgreSQL holds one snapshot of pg_stat_activity per transaction, and the count
            // would never change.
            const ResultSet r = connection_.execute(
                "SELECT count(*) FROM pg_stat_activity WHERE pid = :PID::integer", {{"PID", pid}});
            if (r.rows[0][0].toInt() == 0)
                break;
            QThread::msleep(20);
        }
    }
    // The true asks for NULL instead of an error when the setting is unknown, so a session without
    // the set-up fails the comparison with "pronta" rather than throwing. Called on a lost
    // connection, this is also the statement that reconnects.
    QString sessao() {
        return c_.execute("SELECT current_setting('korva.sessao', true)").rows[0][0].toString();
    }
    Connection c_;
    int preparos_ = 0;
};

TEST_F(QuedaDeConexaoTest, TheStatementThatMeetsTheBreakFailsAndTheNextOneReconnectsWithItsSetUp) {
    derrubar();
    EXPECT_THROW(c_.execute("SELECT 1"), ConnectionError);
    EXPECT_TRUE(c_.lost());
    EXPECT_EQ(sessao(), "pronta");  // opened again, and the set-up ran again
    EXPECT_EQ(preparos_, 2);
    EXPECT_FALSE(c_.lost());
}

TEST_F(QuedaDeConexaoTest, ABrokenTransactionWritesNothingAndRunsNothingElseUntilItEnds) {
    {
        // The server discards row 30 when the session ends, 31 meets the break, and 32 and the
        // commit are refused because t is still alive. Only the end of the block, which destroys
        // t, lets c_ reconnect.
        Transaction t(c_);
        c_.execute("INSERT INTO public.amostra (id) VALUES (30)");
        derrubar();
        EXPECT_THROW(c_.execute("INSERT INTO public.amostra (id) VALUES (31)"), ConnectionError);
        // Not on a new connection, where it would be written on its own.
        EXPECT_THROW(c_.execute("INSERT INTO public.amostra (id) VALUES (32)"), ConnectionError);
        EXPECT_THROW(t.commit(), ConnectionError);
    }
    // Read through connection_, which was never broken. The set-up count still at 1 shows that
    // nothing reconnected behind the transaction's back.
    EXPECT_EQ(scalar("SELECT count(*) FROM public.amostra").toInt(), 0);
    EXPECT_EQ(preparos_, 1);
    // Ended: the next statement reconnects.
    c_.execute("INSERT INTO public.amostra (id) VALUES (33)");
    EXPECT_EQ(scalar("SELECT count(*) FROM public.amostra").toInt(), 1);
    EXPECT_EQ(preparos_, 2);

    // Rolled back by the caller, the same.
    Transaction t(c_);
    derrubar();
    EXPECT_THROW(c_.execute("SELECT 1"), ConnectionError);
    // Rolling back on a dead session must not throw; it ends the transaction, and the next
    // statement is then free to reconnect.
    t.rollback();
    EXPECT_EQ(sessao(), "pronta");
}

TEST_F(QuedaDeConexaoTest, WhileTheServerRefusesEveryStatementTriesAgainAndSaysSo) {
    derrubar();
    EXPECT_THROW(c_.execute("SELECT 1"), ConnectionError);
    // The set-up now fails, as a connection refused would: the connection stays lost.
    c_.setAfterConnect([](Connection&) { throw ConnectionError("servidor indisponível", "08001"); });
    // Two rounds, because a failed reconnection must leave the connection lost and not closed: the
    // second statement has to try again and give the same message, the fixed prefix followed by
    // the hook's own text.
    for (int i = 0; i < 2; ++i) {
        try {
            c_.execute("SELECT 1");
            FAIL() << "ran without a connection";
        } catch (const ConnectionError& e) {
            EXPECT_EQ(e.message(), "Sem conexão com o banco de dados: servidor indisponível");
        }
        EXPECT_TRUE(c_.lost());
    }
    // With the failing hook removed, the next statement reconnects by itself, with no call to
    // open().
    c_.setAfterConnect({});
    EXPECT_EQ(c_.execute("SELECT 2").rows[0][0].toInt(), 2);
    c_.close();
    EXPECT_THROW(c_.execute("SELECT 1"), ConnectionError);  // closed on purpose: stays closed
}

// Statements with parameters are prepared once per connection and sent by name after that; the
// server forgetting them, or a table changing shape under them, costs a new preparation only.
TEST_F(ConnectionTest, PreparedStatementsAreReusedAndPreparedAgainWhenTheServerDropsThem) {
    exec("INSERT INTO public.amostra (id, texto) VALUES (1, 'um')");
    const QString sql = QStringLiteral("SELECT * FROM public.amostra WHERE id = :ID");
    auto porId = [&] { return connection_.execute(sql, {{QStringLiteral("ID"), 1}}); };
    // pg_prepared_statements lists the asking session only, so this must go through connection_.
    // The counting query contains the table's name too, but has no parameters and is not prepared,
    // so it does not count itself.
    auto preparados = [&] {
        return scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%public.amostra%'")
            .toInt();
    };
    EXPECT_EQ(porId().rows.size(), 1u);
    EXPECT_EQ(porId().rows.size(), 1u);
    EXPECT_EQ(preparados(), 1);

    // The table is altered from another session, so connection_ has no hint that its prepared
    // statement is out of date.
    Connection outra;
    outra.setSettings(database_->settings());
    outra.open();
    // Outside a transaction the call after the change just works, with the new shape.
    outra.execute("ALTER TABLE public.amostra ADD COLUMN extra integer");
    EXPECT_EQ(porId().fields.size(), 4u);
    EXPECT_EQ(porId().fields.size(), 4u);  // prepared again
    // Inside one the refusal spoils the transaction and is reported; the next call prepares anew.
    outra.execute("ALTER TABLE public.amostra DROP COLUMN extra");
    {
        Transaction t(connection_);
        EXPECT_THROW(porId(), DatabaseError);
    }
    EXPECT_EQ(porId().fields.size(), 3u);
    // The server forgets every statement while connection_ still remembers having prepared them.
    // The next call must recover, and the count of 1 shows one new preparation that the second
    // call reuses.
    exec("DEALLOCATE ALL");
    EXPECT_EQ(porId().rows.size(), 1u);
    EXPECT_EQ(porId().rows.size(), 1u);
    EXPECT_EQ(preparados(), 1);

    // A refused text reports the server's error as an unprepared one would, and is not kept.
    EXPECT_THROW(connection_.execute("SELECT * FROM public.nao_existe WHERE id = :ID", {{"ID", 1}}),
                 DatabaseError);
    // Texts built at run time do not fill the server: past a bound nothing more is prepared.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(connection_.execute(QStringLiteral("SELECT CAST(:N AS integer) + %1").arg(i), {{"N", 1}})
                      .rows[0][0]
                      .toInt(),
                  i + 1);
    // The loop made 300 different texts, each giving i + 1, and all of them ran; those past the
    // bound simply went unprepared.
    EXPECT_LE(scalar("SELECT count(*) FROM pg_prepared_statements").toInt(), 256);
    // A new connection starts with none.
    connection_.close();
    // Prepared names die with their session, so porId() must prepare again here instead of sending
    // a name the new session never heard of.
    connection_.open();
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_prepared_statements").toInt(), 0);
    EXPECT_EQ(porId().rows.size(), 1u);
}

TEST_F(ConnectionTest, ApplicationNameIsSetForTheDba) {
    Connection c;
    ConnectionSettings s = database_->settings();
    s.applicationName = "korva_estacao_teste";
    c.setSettings(s);
    c.open();
    EXPECT_EQ(c.execute("SELECT current_setting('application_name')").rows[0][0].toString(),
              "korva_estacao_teste");
}

TEST_F(ConnectionTest, RollbackLeavesNothingBehind) {
    {
        Transaction t(connection_);
        exec("INSERT INTO public.amostra (id) VALUES (10)");
        EXPECT_TRUE(connection_.inTransaction());
    }  // no commit
    // Leaving the block without commit() rolls back in the destructor, and connection_ is free for
    // the next Transaction.
    EXPECT_FALSE(connection_.inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM public.amostra").toInt(), 0);

    {
        Transaction t(connection_);
        exec("INSERT INTO public.amostra (id) VALUES (11)");
        t.commit();
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM public.amostra").toInt(), 1);
}

TEST_F(ConnectionTest, CommitAfterAFailedStatementIsReportedNotSwallowed) {
    Transaction t(connection_);
    exec("INSERT INTO public.amostra (id) VALUES (20)");
    EXPECT_THROW(exec("INSERT INTO public.amostra (id) VALUES (20)"), UniqueViolation);
    // PostgreSQL answers COMMIT in a failed transaction with a rollback and no error, so commit()
    // has to notice that and throw; otherwise the caller would believe row 20 was saved.
    EXPECT_THROW(t.commit(), DatabaseError);
    EXPECT_FALSE(connection_.inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM public.amostra").toInt(), 0);
}

TEST_F(ConnectionTest, OnlyOneTransactionAtATime) {
    Transaction t(connection_);
    EXPECT_THROW(Transaction second(connection_), DatabaseError);
}

TEST_F(ConnectionTest, ParametersBindByNameWithEmptyTextAsNull) {
    Query q(connection_);
    q.sql() << "INSERT INTO public.amostra (id, texto, quando)"
            << "VALUES (:ID, :Texto, :QUANDO)";
    // Names match in any case: the statement says :ID, :Texto and :QUANDO.
    q.param("id").setFloat(5);  // a float against a numeric key is converted by the server
    q.param("TEXTO").setText("");
    q.param("quando").setDateTime(QDateTime(QDate(2026, 12, 15), QTime(8, 30, 15)));
    EXPECT_EQ(q.execSql(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM public.amostra WHERE id = 5 AND texto IS NULL").toInt(), 1);
    EXPECT_EQ(scalar("SELECT to_char(quando, 'DD/MM/YYYY HH24:MI:SS') FROM public.amostra").toString(),
              "15/12/2026 08:30:15");

    Query missing(connection_);
    missing.sql() << "SELECT 1 WHERE 1 = :UM";
    try {
        // The unknown name is refused at the lookup, before anything is sent to the server.
        missing.param("DOIS");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Parâmetro 'DOIS' não encontrado"));
    }
}

TEST_F(ConnectionTest, ChangingTheStatementKeepsValuesOfNamesThatRemain) {
    Query q(connection_);
    q.sql() << "SELECT CAST(:A AS integer) + CAST(:B AS integer) AS soma";
    q.param("A").setInteger(2);
    q.param("B").setInteger(3);
    EXPECT_EQ(q.queryValue().toInt(), 5);
    // A keeps its 2 even though the text is empty for a moment, so the new statement gives 2 * 10
    // = 20, while B goes away with its name.
    q.sql().clear();
    q.sql() << "SELECT CAST(:A AS integer) * 10 AS vezes";
    EXPECT_EQ(q.queryValue().toInt(), 20);
    EXPECT_EQ(q.params().size(), 1u);
}

TEST_F(ConnectionTest, NavigationAndFieldAccess) {
    exec(
        "INSERT INTO public.amostra VALUES (1, 'um', '2026-12-15 00:00:00'), (2, 'dois', '2026-12-15 "
        "10:20:30'), "
        "(3, NULL, NULL)");
    Query q(connection_);
    q.setSql("SELECT id, texto, quando FROM public.amostra ORDER BY id");
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("TEXTO").asString() + "|" + q.fieldByName("Quando").asString();
    // Midnight prints as the date alone, any other time is appended, and NULLs give empty text on
    // both sides of the bar.
    EXPECT_EQ(seen, QStringList({"um|15/12/2026", "dois|15/12/2026 10:20:30", "|"}));
    EXPECT_TRUE(q.locate("id", 2));
    EXPECT_EQ(q.fieldByName("id").asInteger(), 2);
    EXPECT_FALSE(q.locate("id", 9));
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_THROW(q.fieldByName("nao_existe"), DatabaseError);
    // The query has three rows, so asking for exactly one must throw.
    EXPECT_THROW(q.openExpectOneRow(), DatabaseError);
}

}  // namespace
}  // namespace korva::data
