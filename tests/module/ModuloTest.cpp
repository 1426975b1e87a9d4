/*
 * Drives a Modulo in process against a PostgreSQL scratch database, from connecting to release.
 * Each test first passes settingsText to DBSyncXE, which opens the connection that conexao()
 * reaches through Global_Library, and the later steps depend on it. The company tests read the
 * value back from the database session. The screen tests replace the local clock, and the modal
 * ones let a ModalDriver answer the windows that would otherwise block. The last test watches the
 * release through a callback and a second connection.
 */
#include "data/DatabaseError.h"
#include "module/Modulo.h"
#include "session/Consultas.h"
#include "session/GlobalLibrary.h"
#include "station/tela/ClassificacaoFinal.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace korva::module {
namespace {

class ModuloTest : public ::testing::Test {
  protected:
    // The station opens as the demo's registered workstation, so no start-up notice appears.
    void SetUp() override {
        clientNameAntes_ = qgetenv("ClientName");
        qputenv("ClientName", "ESTACAOTESTE");
    }
    void TearDown() override {
        if (clientNameAntes_.isEmpty())
            qunsetenv("ClientName");
        else
            qputenv("ClientName", clientNameAntes_);
    }
    QByteArray settingsText(const QString& company) {
        return QStringLiteral("SERVER NAME=%1\r\nROLE PASSWORD=%2\r\nDEFAULT COMPANY=%3\r\n")
            .arg(database_.settings().server, test::testRolePassword(), company)
            .toUtf8();
    }
    // Valid only until LibExit, after which Global_Library() is null.
    data::Connection& conexao() { return modulo_.Global_Library()->DBXConnection; }

    QByteArray clientNameAntes_;
    // Declared before modulo_, so it is built first and destroyed last: the database outlives the
    // module's connection.
    test::ScratchDatabase database_;
    Modulo modulo_;
};

TEST_F(ModuloTest, DBSyncXEConnectsWithTheCompanyAndSetEmpresaLastsUntilReconnect) {
    modulo_.DBSyncXE(settingsText("12").constData());
    EXPECT_EQ(session::F_EmpresaAtual(conexao()), 12);
    modulo_.SetEmpresa(7);
    EXPECT_EQ(session::F_EmpresaAtual(conexao()), 7);
    // An explicit open() applies the settings again, so the company returns from 7 to the
    // configured 12.
    conexao().open();
    EXPECT_EQ(session::F_EmpresaAtual(conexao()), 12);
}

TEST_F(ModuloTest, AConnectionOpenedAgainAfterItsLinkBrokeKeepsTheCompanySet) {
    modulo_.DBSyncXE(settingsText("12").constData());
    modulo_.SetEmpresa(7);
    data::Connection outra;
    outra.setSettings(database_.settings());
    outra.open();
    // The server process behind the module's own connection, which the second connection then ends
    // to imitate a broken link.
    const QVariant pid = conexao().execute(QStringLiteral("SELECT pg_backend_pid()")).rows[0][0];
    outra.execute(QStringLiteral("SELECT pg_terminate_backend(:PID::integer)"),
                  {{QStringLiteral("PID"), pid}});
    QThread::msleep(200);
    // The first use after the break only reports it. The next one reconnects by itself and puts
    // back company 7, unlike an explicit open(), which would give 12.
    EXPECT_THROW(session::F_EmpresaAtual(conexao()), data::ConnectionError);
    EXPECT_EQ(session::F_EmpresaAtual(conexao()), 7);
    EXPECT_EQ(conexao().execute(QStringLiteral("SELECT current_user")).rows[0][0].toString(),
              QStringLiteral("korva_user"));  // the role taken again
}

TEST_F(ModuloTest, ModalStationOpensWhenTheClocksAgree) {
    modulo_.DBSyncXE(settingsText("1").constData());
    // 2 h 59 min ahead is still accepted, while the next test refuses 3 h 1 min 1 s either way.
    // The limit lies between the two; its exact edge is not tested.
    modulo_.setRelogioLocal([] { return QDateTime::currentDateTime().addSecs(2 * 3600 + 59 * 60); });
    // Without something to close the window, the modal call below would not return.
    test::ModalDriver driver([](QWidget* w) { w->close(); });
    modulo_.Ex_F_ClassificacaoFinal(true);
    EXPECT_EQ(driver.seen(), QStringList({QString::fromUtf8("Classificação Final")}));
    EXPECT_EQ(modulo_.F_ClassificacaoFinal(), nullptr);  // freed before returning
}

TEST_F(ModuloTest, ModalStationWarnsAndStaysClosedWhenTheClocksDiffer) {
    modulo_.DBSyncXE(settingsText("1").constData());
    for (qint64 offset : {3 * 3600 + 61, -(3 * 3600 + 61)}) {
        modulo_.setRelogioLocal([offset] { return QDateTime::currentDateTime().addSecs(offset); });
        // A new driver for each offset starts with an empty list, so seen() must hold the warning
        // alone, which proves that the station did not open.
        test::ModalDriver driver([](QWidget* w) { test::ModalDriver::pressButton(w, "OK"); });
        modulo_.Ex_F_ClassificacaoFinal(true);
        EXPECT_EQ(
            driver.seen(),
            QStringList({QString::fromUtf8("Data/hora do servidor é muito diferente do computador local.")}))
            << offset;
    }
}

TEST_F(ModuloTest, NonModalCallsMakeNewScreensWithoutClockCheck) {
    modulo_.DBSyncXE(settingsText("1").constData());
    // Ten days would be refused by the modal path, so the screens opening shows that this path
    // skips the check.
    modulo_.setRelogioLocal([] { return QDateTime::currentDateTime().addDays(10); });
    modulo_.Ex_F_ClassificacaoFinal(false);
    // QPointer turns null when the widget is destroyed, which tells a hidden screen from a freed
    // one. The module's accessor gives only the latest screen, so the first must be kept here
    // before the second call.
    QPointer<QWidget> first = modulo_.F_ClassificacaoFinal();
    modulo_.Ex_F_ClassificacaoFinal(false);
    QPointer<QWidget> second = modulo_.F_ClassificacaoFinal();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowTitle(), QString::fromUtf8("Classificação Final"));
    first->close();  // closing only hides it
    EXPECT_TRUE(first);
    // Frees both screens, including the first, which the accessor no longer returns.
    modulo_.LibExit();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(ModuloTest, LibExitClearsTheReferenceBeforeFreeingAndClosesTheConnection) {
    modulo_.DBSyncXE(settingsText("1").constData());
    ASSERT_NE(modulo_.F_PesquisaGlobal7(), nullptr);  // created at load, the application being there
    ASSERT_NE(modulo_.F_PesquisaGlobal7Report(), nullptr);
    QStringList freed;
    QStringList referenceEmptyWhenFreed;
    // Called as each object is released. A name joins the second list only if its accessor already
    // returns null, so nothing that runs during the destruction can reach a half-destroyed object
    // through it. Any name other than the two search ones is checked against Global_Library.
    modulo_.aoLiberar = [&](const char* name) {
        freed << name;
        const QString n = QString::fromLatin1(name);
        const bool empty = n == "F_PesquisaGlobal7"         ? modulo_.F_PesquisaGlobal7() == nullptr
                           : n == "F_PesquisaGlobal7Report" ? modulo_.F_PesquisaGlobal7Report() == nullptr
                                                            : modulo_.Global_Library() == nullptr;
        if (empty)
            referenceEmptyWhenFreed << n;
    };
    data::Connection observer;
    observer.setSettings(database_.settings());
    observer.open();
    // A closed client's backend ends asynchronously: wait for it to go (bounded). Only this test's
    // database counts: stations of other tests run at the same time.
    auto sessions = [&](int expected) {
        // -1 matches no expected count, so at least one query runs. With 100 tries and 50 ms
        // between them, the waits add up to at most 4.95 s, and the last count is returned even if
        // it never matched.
        int count = -1;
        for (int i = 0; i < 100 && count != expected; ++i) {
            if (i > 0)
                QThread::msleep(50);
            count = observer
                        .execute(
                            "SELECT count(*) FROM pg_stat_activity "
                            "WHERE application_name = 'korva_classificacao' AND datname = current_database()")
                        .rows[0][0]
                        .toInt();
        }
        return count;
    };
    // The observer is open too but is not counted, so the one session is the module's.
    EXPECT_EQ(sessions(1), 1);
    modulo_.LibExit();
    const QStringList order{"F_PesquisaGlobal7", "F_PesquisaGlobal7Report", "Global_Library"};
    EXPECT_EQ(freed, order);
    EXPECT_EQ(referenceEmptyWhenFreed, order);
    EXPECT_EQ(sessions(0), 0);
    // With the library gone, the call must throw instead of using the null reference.
    EXPECT_THROW(modulo_.SetEmpresa(1), std::exception);
}

}  // namespace
}  // namespace korva::module
