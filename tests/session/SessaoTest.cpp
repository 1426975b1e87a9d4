/*
 * Connects a real session to a scratch database and asks the server what the set-up left behind:
 * the role, the date format and the company. The settings are built as text and parsed, as the
 * station's own are, so parsing and connecting are tested together. Failed connects must throw and
 * leave the connection closed.
 */
#include "data/DatabaseError.h"
#include "session/ConnectionSettingsText.h"
#include "session/Consultas.h"
#include "session/GlobalLibrary.h"
#include "support/TestDatabase.h"

namespace korva::session {
namespace {

class SessaoTest : public ::testing::Test {
  protected:
    // The extra lines go last, after the server and the right role password, so a test adds only
    // what it is about.
    ConnectionSettingsText settings(const QString& extra) {
        QString text = QStringLiteral("SERVER NAME=") + database_.settings().server +
                       QStringLiteral("\r\nROLE PASSWORD=") + test::testRolePassword() +
                       QStringLiteral("\r\n") + extra;
        return ConnectionSettingsText::parse(text.toUtf8());
    }
    QString one(const QString& sql) {
        return session_.DBXConnection.execute(sql).rows.at(0).at(0).toString();
    }

    // Declared before the session, so it is destroyed after it and outlives the session's
    // connection.
    test::ScratchDatabase database_;
    TGlobal_Library session_;
};

TEST_F(SessaoTest, SetUpEnablesTheRoleFormatsAndCompany) {
    session_.conectar(settings(QStringLiteral("DEFAULT COMPANY=12")));
    EXPECT_EQ(one("SELECT current_user"), "korva_user");
    EXPECT_EQ(one("SELECT current_setting('DateStyle')"), "ISO, DMY");
    EXPECT_EQ(F_EmpresaAtual(session_.DBXConnection), 12);
}

TEST_F(SessaoTest, CompanyIsZeroWhenMissingOrNotANumber) {
    // nan and inf read as doubles, but the server refuses them as a company
    for (const char* company : {"ABC", "nan", "inf", "-inf"}) {
        // The same session connects again on each pass, so a company left from the previous pass
        // would show up here.
        session_.conectar(settings(QStringLiteral("DEFAULT COMPANY=") + QLatin1String(company)));
        EXPECT_EQ(F_EmpresaAtual(session_.DBXConnection), 0) << company;
    }
    // No company line at all: the server side reads 0, while defaultCompany() is empty and not 0.
    session_.conectar(settings(QString()));
    EXPECT_EQ(F_EmpresaAtual(session_.DBXConnection), 0);
    EXPECT_FALSE(session_.defaultCompany().has_value());
}

// The value 7 belongs to the open connection alone. The set-up run by open() writes the configured
// 12 over it and enables the role again.
TEST_F(SessaoTest, SetEmpresaLastsUntilTheNextConnect) {
    session_.conectar(settings(QStringLiteral("DEFAULT COMPANY=12")));
    definirEmpresa(session_.DBXConnection, 7);
    EXPECT_EQ(F_EmpresaAtual(session_.DBXConnection), 7);
    session_.DBXConnection.open();  // a reconnect runs the set-up again
    EXPECT_EQ(F_EmpresaAtual(session_.DBXConnection), 12);
    EXPECT_EQ(one("SELECT current_user"), "korva_user");
}

TEST_F(SessaoTest, WrongOrMissingRolePasswordFailsTheOpen) {
    // The empty password stands for a missing one and must fail just like a wrong one.
    for (const char* password : {"WRONGWRONGWRONGWRONGWRONG0001", ""}) {
        const ConnectionSettingsText s =
            ConnectionSettingsText::parse(QStringLiteral("SERVER NAME=%1\nROLE PASSWORD=%2")
                                              .arg(database_.settings().server, password)
                                              .toUtf8());
        EXPECT_THROW(session_.conectar(s), data::DatabaseError) << password;
        EXPECT_FALSE(session_.DBXConnection.isOpen());
    }
}

TEST_F(SessaoTest, ConnectFailureCarriesTheDriverText) {
    const ConnectionSettingsText s =
        ConnectionSettingsText::parse("SERVER NAME=servico_que_nao_existe\nUSER NAME=X\nPASSWORD=Y");
    try {
        session_.conectar(s);
        // Reached only if the connect succeeds. An exception of another type is not caught below
        // and fails the test as well.
        FAIL();
    } catch (const data::ConnectionError& e) {
        EXPECT_TRUE(e.message().contains("servico_que_nao_existe")) << e.what();
    }
}

TEST_F(SessaoTest, SecondConnectionStaysClosed) {
    session_.conectar(settings(QString()));
    EXPECT_FALSE(session_.SQLconectionThreads.isOpen());
}

}  // namespace
}  // namespace korva::session
