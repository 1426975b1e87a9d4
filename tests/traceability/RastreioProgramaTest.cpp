// korva-rastreio as a plant runs it: a process of its own on the plant's database, with the role
// password in a file. Once: what is due goes and the exit says whether anything failed; running:
// a send written while it sleeps goes within its interval, and a stop signal ends it at once; a
// wrong role password is said on standard error, never the password itself.

#include "EcoTraceFixture.h"
#include "support/TestDatabase.h"
#include "traceability/FilaIntegracao.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace korva::traceability::test {
namespace {

// The process is driven from outside only: files in dir_, rows in the queue, and afterwards its
// exit code, its standard error and what the simulator received. Each test has its own directory
// and process object, so no configuration or password file passes from one test to the next.
class RastreioProgramaTest : public EcoTraceTest {
  protected:
    void SetUp() override {
        EcoTraceTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        // The newline at the end is on purpose: the runs that expect a delivery log in with this
        // file, so they also show that the newline does not count as part of the password.
        escrever(QStringLiteral("papel"), korva::test::testRolePassword().toUtf8() + "\n");
        // Pauses and time limits are cut to fractions of a second so that a refused or unanswered
        // send fails quickly. With an interval of 200 ms, a queued send has many passes within the
        // 15 seconds the running test allows.
        escrever(QStringLiteral("korva.conf"),
                 "[rastreabilidade]\nfila_primeira_pausa_ms = 50\nfila_maior_pausa_ms = 200\n"
                 "fila_intervalo_ms = 200\nconexao_ms = 300\nleitura_ms = 300\ntotal_ms = 900\n");
    }
    void TearDown() override {
        // A test whose assertion failed can leave the process running. It is killed and waited for
        // before the base fixture tears down, so that it does not go on working on the database
        // meanwhile.
        if (rastreio_.state() != QProcess::NotRunning) {
            rastreio_.kill();
            rastreio_.waitForFinished(5000);
        }
        EcoTraceTest::TearDown();
    }
    // The file is closed when f goes out of scope, so the text is fully written before a later
    // iniciar reads it. A failed ASSERT here leaves this helper only; the test body goes on.
    void escrever(const QString& nome, const QByteArray& texto) {
        QFile f(dir_.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    // The record number goes into both the identifier and the body, so a test can recognise its
    // own send at the simulator: 11 arrives as {"in_nr_sequencial":11}.
    void enfileira(qint64 idRegistro) {
        EnvioFila e;
        e.operacao = QLatin1String(kOperacaoClassificacao);
        e.codigoEmpresa = 1;
        e.idRegistroAbate = idRegistro;
        e.identificador = QStringLiteral("Lote 5281-1 - Sequêncial %1 - Banda 1").arg(idRegistro);
        e.corpo = QStringLiteral("{\"in_nr_sequencial\":%1}").arg(idRegistro);
        enfileirar(connection_, e, QString());
    }
    // The same QProcess serves several runs in one test, so the earlier run must have ended,
    // through terminou, before this is called again. The papel argument is a file name inside
    // dir_, not the password.
    void iniciar(const QStringList& argumentos, const QString& papel = QStringLiteral("papel")) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("KORVA_CONF"), dir_.filePath(QStringLiteral("korva.conf")));
        // A test run that is itself a service may carry this variable. It is taken out so that the
        // child does not inherit a credentials directory besides the file named on its command
        // line.
        ambiente.remove(QStringLiteral("CREDENTIALS_DIRECTORY"));
        rastreio_.setProcessEnvironment(ambiente);
        rastreio_.start(QStringLiteral(KORVA_RASTREIO),
                        QStringList{QStringLiteral("--banco"), connection_.settings().server,
                                    QStringLiteral("--papel-arquivo"), dir_.filePath(papel)} +
                            argumentos);
        ASSERT_TRUE(rastreio_.waitForStarted(5000));
    }
    // Its exit code, once it ended within the time; -1 otherwise.
    int terminou(int ms = 30000) {
        if (!rastreio_.waitForFinished(ms))
            return -1;
        // The text is replaced at each finished run, so the checks after a second run do not see
        // the words of the first.
        saida_ = QString::fromUtf8(rastreio_.readAllStandardError());
        // A process ended by a signal it did not handle also gives -1, because exitCode means
        // something only after a normal exit.
        return rastreio_.exitStatus() == QProcess::NormalExit ? rastreio_.exitCode() : -1;
    }

    QTemporaryDir dir_;
    QProcess rastreio_;
    QString saida_;
};

TEST_F(RastreioProgramaTest, OnceSendsWhatIsDueAndSaysWhetherSomethingFailed) {
    enfileira(11);
    enfileira(12);
    iniciar({QStringLiteral("--uma-vez")});
    EXPECT_EQ(terminou(), 0) << saida_.toStdString();
    EXPECT_EQ(devidos(), 0);
    EXPECT_EQ(corpos("/Ecotrace/EnviaClassificacaoAbate"),
              QStringList({QStringLiteral("{\"in_nr_sequencial\":11}"),
                           QStringLiteral("{\"in_nr_sequencial\":12}")}));
    ASSERT_EQ(logs().size(), 2u);
    EXPECT_TRUE(saida_.contains(QLatin1String("entregues 2, falhas 0, pendentes 0"))) << saida_.toStdString();

    // The service down: the send stays owed and the exit says so.
    enfileira(13);
    sim_.pausar();
    iniciar({QStringLiteral("--uma-vez")});
    EXPECT_EQ(terminou(), 2) << saida_.toStdString();
    sim_.retomar();
    EXPECT_EQ(devidos(), 1);
    // Only the end of the fixed text is looked for; the full message that stands for a socket
    // error begins with "Socket Error - ".
    EXPECT_TRUE(saida_.contains(QStringLiteral("Servidor não Localizado"))) << saida_.toStdString();
    EXPECT_FALSE(saida_.contains(korva::test::testRolePassword()));
}

TEST_F(RastreioProgramaTest, RunningItSendsWhatIsWrittenAndStopsOnTheSignal) {
    iniciar({});
    // The start was only confirmed as a process that exists, so this row may land before or after
    // its first pass over the queue. The send has to go in both cases.
    enfileira(21);
    const QDeadlineTimer prazo(15000);
    // Polling ends as soon as nothing is owed; the deadline only bounds a failing run, and the
    // check after it tells which of the two ended the loop.
    while (devidos() > 0 && !prazo.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(devidos(), 0);
    EXPECT_EQ(corpos("/Ecotrace/EnviaClassificacaoAbate"),
              QStringList({QStringLiteral("{\"in_nr_sequencial\":21}")}));
    ::kill(pid_t(rastreio_.processId()), SIGTERM);
    // Exit code 0 shows that the signal was handled: had SIGTERM simply ended the process,
    // terminou would give -1.
    EXPECT_EQ(terminou(5000), 0) << saida_.toStdString();
    EXPECT_TRUE(saida_.contains(QLatin1String("parando"))) << saida_.toStdString();
}

TEST_F(RastreioProgramaTest, AWrongRolePasswordIsSaidWithoutThePassword) {
    escrever(QStringLiteral("papel-errado"), "ERRADAERRADAERRADAERRADA12345\n");
    enfileira(31);
    iniciar({QStringLiteral("--uma-vez")}, QStringLiteral("papel-errado"));
    EXPECT_EQ(terminou(), 2);
    EXPECT_TRUE(saida_.contains(QStringLiteral("Senha do papel KORVA_USER inválida ou não informada.")))
        << saida_.toStdString();
    // Only the first twelve letters are searched for, so a password cut short in the message would
    // be found as well.
    EXPECT_FALSE(saida_.contains(QLatin1String("ERRADAERRADA")));
    // The login fails before the queue is touched, so the send stays owed and the simulator sees
    // no request at all.
    EXPECT_EQ(devidos(), 1);
    EXPECT_TRUE(sim_.requisicoes().empty());
}

}  // namespace
}  // namespace korva::traceability::test
