// The database server itself stops in the middle of a recording, at the same chosen points as
// the ended session: pg_ctl stop in fast mode (sessions ended, a clean checkpoint) and in
// immediate mode (every process killed, crash recovery on the next start). The server is started
// again after each break; the station, never restarted, finds its way back by itself. Runs on a
// cluster of its own (tests/support/with_own_cluster.sh), never on the run's shared one.
#include "QuedaNaGravacaoFixture.h"

#include <QProcess>

#include <unistd.h>

namespace korva::station::test {
namespace {

class ServidorParadoTest : public QuedaNaGravacaoTest {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KORVA_PG_CTL"))
            GTEST_SKIP() << "sem um servidor próprio (rode por tests/support/with_own_cluster.sh)";
        QuedaNaGravacaoTest::SetUp();
    }

    // pg_ctl on the test's cluster, as the owner of its data folder (postgres, when run as root).
    void pgCtl(const QStringList& args) {
        QString programa = qEnvironmentVariable("KORVA_PG_CTL");
        QStringList comando = QStringList{"-D", qEnvironmentVariable("KORVA_PG_DATA"), "-w"} + args;
        if (geteuid() == 0) {
            comando = QStringList{"-u", "postgres", "--", programa} + comando;
            programa = QStringLiteral("runuser");
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, comando);
        ASSERT_TRUE(p.waitForFinished(60000)) << "pg_ctl " << args.join(' ').toStdString() << " não terminou";
        ASSERT_EQ(p.exitCode(), 0) << "pg_ctl " << args.join(' ').toStdString() << ":\n"
                                   << p.readAll().toStdString();
    }

    void derrubar() override { pgCtl({"-m", QString::fromLatin1(GetParam().parada), "stop"}); }

    // Starts the server again, and opens the test's own connection on it (the station's must
    // find its way by itself).
    void reerguer() override {
        ASSERT_NO_FATAL_FAILURE(pgCtl({"-l", qEnvironmentVariable("KORVA_PG_LOG"), "-o",
                                       qEnvironmentVariable("KORVA_PG_OPCOES"), "start"}));
        connection_.open();
    }
};

TEST_P(ServidorParadoTest, NothingOfTheRunIsLeftAndTheNextTryAfterTheRestartRecordsIt) {
    quebrarEVoltar();
}

INSTANTIATE_TEST_SUITE_P(
    Paradas, ServidorParadoTest,
    ::testing::Values(Queda{"fast_as_the_record_is_posted", Ponto::AoPostar, "fast"},
                      Queda{"fast_after_the_record_update", Ponto::DepoisDoRegistro, "fast"},
                      Queda{"fast_inside_the_reason_dialog", Ponto::NoMotivo, "fast"},
                      Queda{"fast_just_before_the_commit", Ponto::AntesDoCommit, "fast"},
                      Queda{"immediate_as_the_record_is_posted", Ponto::AoPostar, "immediate"},
                      Queda{"immediate_after_the_record_update", Ponto::DepoisDoRegistro, "immediate"},
                      Queda{"immediate_inside_the_reason_dialog", Ponto::NoMotivo, "immediate"},
                      Queda{"immediate_just_before_the_commit", Ponto::AntesDoCommit, "immediate"}),
    [](const ::testing::TestParamInfo<Queda>& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace korva::station::test
