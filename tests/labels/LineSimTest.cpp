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
#include <stdlib.h>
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
    // Fed through a pipe, it says nothing about what to type.
    EXPECT_FALSE(sim.readAllStandardError().contains("digite")) << "o simulador pediu códigos a um pipe";
}

// --help tells what a line of input sends, the "@" shorthand of today's labels first.
TEST(LineSim, HelpExplainsWhatEachLineSends) {
    QProcess sim;
    sim.start(KORVA_LINE_SIM, {"--help"});
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
    const QString ajuda = QString::fromUtf8(sim.readAllStandardOutput());
    for (const char* trecho : {"@0112A", "a etiqueta de hoje da banda A do crachá 0112",
                               "envia o crachá, a data de hoje (ddMMaaaa) e a banda",
                               "qualquer outro texto vai como está", "começadas por # não enviam nada"})
        EXPECT_TRUE(ajuda.contains(QString::fromUtf8(trecho))) << trecho << "\n" << ajuda.toStdString();
}

// Typed at a terminal, it says on stderr what to type, once the link is there; end of input
// (Ctrl+D) ends it.
TEST(LineSim, AtATerminalSaysWhatToType) {
    const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(::grantpt(mestre), 0);
    ASSERT_EQ(::unlockpt(mestre), 0);
    QTemporaryDir dir;
    const QString link = dir.filePath("leitor");
    QProcess sim;
    sim.setStandardInputFile(QString::fromLocal8Bit(::ptsname(mestre)));
    sim.start(KORVA_LINE_SIM, {"--link", link});
    ASSERT_TRUE(sim.waitForStarted(5000)) << sim.errorString().toStdString();
    QByteArray erro;
    EXPECT_TRUE(esperar([&] {
        erro += sim.readAllStandardError();
        return erro.contains('\n');
    })) << "nada em stderr";
    EXPECT_EQ(QString::fromUtf8(erro),
              QStringLiteral("korva-line-sim: digite um código por linha (@0111B: banda B do crachá 0111, "
                             "etiqueta de hoje; XALTS fecha a estação); Ctrl+D encerra.\n"));
    EXPECT_TRUE(QFile::exists(link));
    ASSERT_EQ(::write(mestre, "\x04", 1), 1);  // Ctrl+D at the start of a line: end of input
    EXPECT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
    ::close(mestre);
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
