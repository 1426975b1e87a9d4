// korva-line-sim feeds badge packets that the station's reader port frames.
#include "labels/LeitorPacotes.h"
#include "labels/PortaLeitor.h"

#include "Pacotes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

bool esperar(const std::function<bool()>& condicao) {
    const QDeadlineTimer prazo(5000);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

TEST(LineSim, SendsTodaysLabelCodesAndCommandsAsReaderPackets) {
    QTemporaryDir dir;
    const QString link = dir.filePath("leitor");
    QProcess sim;
    sim.start(KORVA_LINE_SIM, {"--link", link});
    ASSERT_TRUE(sim.waitForStarted(5000)) << sim.errorString().toStdString();
    ASSERT_TRUE(esperar([&] { return QFile::exists(link); })) << "o simulador não criou a porta";

    PortaSerial porta;
    porta.setPorta(link, MapaPortas());
    LeitorPacotes leitor;
    leitor.setDispositivo(&porta);
    leitor.setInicio("\x02");
    leitor.setFim("\r");
    QStringList pacotes;
    QObject::connect(&leitor, &LeitorPacotes::pacoteRecebido, [&](const QString& p) { pacotes << p; });
    ASSERT_TRUE(porta.open(QIODevice::ReadWrite)) << porta.errorString().toStdString();

    sim.write("# comentário\n@0112A\n\n0113141220261B\n");
    ASSERT_TRUE(esperar([&] { return pacotes.size() == 2; })) << pacotes.join(',').toStdString();
    EXPECT_EQ(pacotes.at(0), "0112" + QDate::currentDate().toString("ddMMyyyy") + "A");
    EXPECT_EQ(pacotes.at(1), "0113141220261B");

    porta.close();
    sim.closeWriteChannel();
    EXPECT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
}

// A full line takes part of a write: the rest follows, in order, until every byte is through.
TEST(LineSim, PartialWritesGoOnWithTheRest) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);  // a full pipe takes part and says so
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    QByteArray lido;
    std::thread leitor([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            lido.append(buffer, n);
    });
    const bool escreveu = linesim::escreverTudo(fds[1], bytes);
    ::close(fds[1]);
    leitor.join();
    ::close(fds[0]);
    EXPECT_TRUE(escreveu);
    EXPECT_EQ(lido.size(), bytes.size());
    EXPECT_TRUE(lido == bytes);
}

}  // namespace
}  // namespace korva::labels
