// The role password as the server holds it: a login is no member of korva_user and gets the
// role only by answering its own challenge; the password never reaches the server log.

#include "data/DatabaseError.h"
#include "data/SqlQuoting.h"
#include "session/ConnectionSettingsText.h"
#include "session/DesafioPapel.h"
#include "session/GlobalLibrary.h"
#include "support/TestDatabase.h"

#include <QUuid>

namespace korva::session {
namespace {

const QString kAtualizaUmRegistro = QStringLiteral(
    "UPDATE korva_pec.registro_abate SET ultimo_ponto_atualizado = ultimo_ponto_atualizado "
    "WHERE id_registro_abate = (SELECT min(id_registro_abate) FROM korva_pec.registro_abate)");

QString aleatorio() {
    return QUuid::createUuid().toString(QUuid::Id128).left(16);
}

class PapelSenhaTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                 .arg(data::quoteIdentifier(login_), data::quoteLiteral(senhaLogin_)));
    }
    void TearDown() override {
        DatabaseTest::TearDown();  // drops the database and every connection to it
        data::Connection admin;
        data::ConnectionSettings s;
        s.server = QStringLiteral("dbname=postgres");
        admin.setSettings(s);
        admin.open();
        admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(data::quoteIdentifier(login_)));
    }

    // A plain connection as the login, without the station's set-up.
    void abreComoLogin(data::Connection& c) {
        data::ConnectionSettings s = database_->settings();
        s.user = login_;
        s.password = senhaLogin_;
        c.setSettings(s);
        c.open();
    }
    ConnectionSettingsText estacao(const QString& senhaPapel) {
        return ConnectionSettingsText::parse(
            QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=%4")
                .arg(database_->settings().server, login_, senhaLogin_, senhaPapel)
                .toUtf8());
    }
    static QString um(data::Connection& c, const QString& sql) {
        return c.execute(sql).rows.at(0).at(0).toString();
    }

    // The answer to a new challenge of c's backend, computed with the role password.
    static QString responde(data::Connection& c, const QString& senha) {
        const auto linha =
            c.execute(QStringLiteral("SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user')"))
                .rows.at(0);
        return QString::fromLatin1(respostaDesafioPapel(senha, QByteArray::fromHex(linha.at(0).toByteArray()),
                                                        linha.at(1).toInt(),
                                                        QByteArray::fromHex(linha.at(2).toByteArray()))
                                       .toHex());
    }
    static bool entra(data::Connection& c, const QString& resposta) {
        return c.execute(QStringLiteral("SELECT korva.papel_entrar('korva_user', :r)"), {{"r", resposta}})
            .rows.at(0)
            .at(0)
            .toBool();
    }
    bool loginEhMembro() {
        return scalar(QStringLiteral("SELECT count(*) FROM pg_auth_members WHERE member = %1::regrole")
                          .arg(data::quoteLiteral(login_)))
                   .toInt() > 0;
    }

    const QString login_ = QStringLiteral("t_login_") + aleatorio().toLower();
    const QString senhaLogin_ = aleatorio();
};

// What a member of the role could do from psql before: SET ROLE without the role password and
// write slaughter records.
TEST_F(PapelSenhaTest, LoginGetsTheRoleOnlyThroughTheConnectWithThePassword) {
    data::Connection psql;
    abreComoLogin(psql);
    EXPECT_THROW(psql.execute(QStringLiteral("SET ROLE korva_user")), data::DatabaseError);
    EXPECT_THROW(psql.execute(kAtualizaUmRegistro), data::DatabaseError);

    TGlobal_Library sessao;
    EXPECT_THROW(sessao.conectar(estacao(QStringLiteral("WRONGWRONGWRONGWRONGWRONG0001"))),
                 data::DatabaseError);
    EXPECT_FALSE(sessao.DBXConnection.isOpen());
    sessao.conectar(estacao(test::testRolePassword()));
    EXPECT_EQ(um(sessao.DBXConnection, "SELECT current_user"), "korva_user");
    EXPECT_EQ(um(sessao.DBXConnection, "SELECT session_user"), login_);
    EXPECT_EQ(sessao.DBXConnection.execute(kAtualizaUmRegistro).affectedRows, 1);

    // The membership lasted only as long as the connect's own statement.
    EXPECT_FALSE(loginEhMembro());
    data::Connection outra;
    abreComoLogin(outra);
    EXPECT_THROW(outra.execute(QStringLiteral("SET ROLE korva_user")), data::DatabaseError);
}

TEST_F(PapelSenhaTest, AnAnswerIsSingleUseAndTiedToTheBackendThatAsked) {
    data::Connection primeira;
    abreComoLogin(primeira);
    const QString resposta = responde(primeira, test::testRolePassword());
    EXPECT_TRUE(entra(primeira, resposta));
    EXPECT_EQ(um(primeira, "SELECT current_user"), "korva_user");
    EXPECT_FALSE(entra(primeira, resposta)) << "replayed on the same backend";

    // Replayed on another backend: with no challenge, and against a challenge of its own.
    data::Connection segunda;
    abreComoLogin(segunda);
    EXPECT_FALSE(entra(segunda, resposta));
    responde(segunda, test::testRolePassword());
    EXPECT_FALSE(entra(segunda, resposta));
    EXPECT_EQ(um(segunda, "SELECT current_user"), login_);

    // A right answer to one backend's challenge does not open another backend.
    data::Connection terceira;
    abreComoLogin(terceira);
    const QString daSegunda = responde(segunda, test::testRolePassword());
    responde(terceira, test::testRolePassword());
    EXPECT_FALSE(entra(terceira, daSegunda));
    EXPECT_TRUE(entra(segunda, daSegunda));

    // A wrong password, as before, opens nothing.
    EXPECT_FALSE(entra(terceira, responde(terceira, QStringLiteral("WRONGWRONGWRONGWRONGWRONG0001"))));
    EXPECT_EQ(um(terceira, "SELECT current_user"), login_);
    EXPECT_FALSE(loginEhMembro());
}

// Everything the station's sessions send is logged, with its parameters: still no password.
TEST_F(PapelSenhaTest, ConnectLeavesNoPasswordInTheServerLog) {
    for (const char* ajuste : {"log_statement = 'all'", "log_min_duration_statement = 0"})
        exec(QStringLiteral("ALTER DATABASE %1 SET %2").arg(database_->name(), QLatin1String(ajuste)));
    // The backend's own standard error is the log file when no log collector runs.
    const QString arquivo =
        scalar(QStringLiteral("SELECT coalesce(pg_current_logfile(), '/proc/self/fd/2')")).toString();
    auto tamanho = [&] {
        return connection_.execute(QStringLiteral("SELECT (pg_stat_file(:a)).size"), {{"a", arquivo}})
            .rows.at(0)
            .at(0)
            .toLongLong();
    };
    const qint64 inicio = tamanho();

    TGlobal_Library sessao;
    EXPECT_THROW(sessao.conectar(estacao(QStringLiteral("WRONGWRONGWRONGWRONGWRONG0001"))),
                 data::DatabaseError);
    sessao.conectar(estacao(test::testRolePassword()));
    EXPECT_EQ(um(sessao.DBXConnection, "SELECT current_user"), "korva_user");
    sessao.DBXConnection.close();

    const QString log = connection_
                            .execute(QStringLiteral("SELECT pg_read_file(:a, :inicio, :tamanho)"),
                                     {{"a", arquivo}, {"inicio", inicio}, {"tamanho", tamanho() - inicio}})
                            .rows.at(0)
                            .at(0)
                            .toString();
    ASSERT_TRUE(log.contains(QLatin1String("korva.papel_entrar")))
        << "the statements were not logged: " << arquivo.toStdString();
    EXPECT_FALSE(log.contains(test::testRolePassword()));
    EXPECT_FALSE(log.contains(QLatin1String("WRONGWRONGWRONGWRONGWRONG0001")));
}

}  // namespace
}  // namespace korva::session
