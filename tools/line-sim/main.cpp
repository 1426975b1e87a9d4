// korva-line-sim: stands in for the classification line's serial badge reader.
//
// Creates a pseudo-terminal, links its serial side to the given path (map the station's reader
// port to it in portas.ini: "COM1=/tmp/leitor"), then sends one reader packet (STX, the code,
// CR by default) for each line read from standard input, until end of input. Typed at a
// terminal, it first says on stderr what to type.
//
//   korva-line-sim --link /tmp/leitor [--inicio 02] [--fim 0D] [--intervalo 200]
//   @0112A        label of badge 0112, band A, slaughtered today
//   0112141220261B  sent as it is

#include "Pacotes.h"
#include "ambiente/PastaExecucao.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <cstdio>

using namespace korva::linesim;

int main(int argc, char** argv) {
    korva::ambiente::prepararPastaExecucao();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Leitor de crachás da linha numa porta serial virtual.\n"
        "\n"
        "Cada linha da entrada padrão vira um pacote do leitor (início, código, fim):\n"
        "  @0112A          a etiqueta de hoje da banda A do crachá 0112: @, o crachá (4 dígitos)\n"
        "                  e a banda; envia o crachá, a data de hoje (ddMMaaaa) e a banda\n"
        "                  (011214122026A em 14/12/2026)\n"
        "  XALTS           qualquer outro texto vai como está (códigos de comando, um código\n"
        "                  de etiqueta inteiro); XALTS fecha a estação\n"
        "  # comentário    linhas em branco ou começadas por # não enviam nada\n"
        "O fim da entrada (Ctrl+D num terminal) encerra o simulador."));
    parser.addHelpOption();
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Caminho do lado serial (link)."),
                                  QStringLiteral("caminho"));
    const QCommandLineOption inicio(QStringLiteral("inicio"),
                                    QStringLiteral("Início do pacote, em hexadecimal."),
                                    QStringLiteral("hex"), QStringLiteral("02"));
    const QCommandLineOption fim(QStringLiteral("fim"), QStringLiteral("Fim do pacote, em hexadecimal."),
                                 QStringLiteral("hex"), QStringLiteral("0D"));
    const QCommandLineOption intervalo(QStringLiteral("intervalo"),
                                       QStringLiteral("Pausa após cada pacote (ms)."), QStringLiteral("ms"),
                                       QStringLiteral("0"));
    parser.addOptions({link, inicio, fim, intervalo});
    parser.process(app);
    if (!parser.isSet(link)) {
        std::fprintf(stderr, "korva-line-sim: informe --link\n");
        return 2;
    }

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("korva-line-sim: posix_openpt");
        return 1;
    }
    const QString escravo = QString::fromLocal8Bit(ptsname(master));
    // Raw line: the packets' bytes arrive as sent. The serial side stays open here too, so the
    // line survives the station closing and reopening its port.
    const int fdEscravo = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    if (fdEscravo < 0) {
        std::perror("korva-line-sim: open");
        ::close(master);
        return 1;
    }
    termios t{};
    tcgetattr(fdEscravo, &t);
    cfmakeraw(&t);
    tcsetattr(fdEscravo, TCSANOW, &t);

    const QString caminho = parser.value(link);
    QFile::remove(caminho);
    if (!QFile::link(escravo, caminho)) {
        std::fprintf(stderr, "korva-line-sim: não foi possível criar %s\n", qPrintable(caminho));
        return 1;
    }
    std::printf("%s -> %s\n", qPrintable(caminho), qPrintable(escravo));
    std::fflush(stdout);
    // Someone at a terminal is told what to type; a pipe or a file is read without a word.
    if (::isatty(STDIN_FILENO)) {
        std::fprintf(stderr,
                     "korva-line-sim: digite um código por linha (@0111B: banda B do crachá 0111, "
                     "etiqueta de hoje; XALTS fecha a estação); Ctrl+D encerra.\n");
        std::fflush(stderr);
    }

    const QByteArray bytesInicio = QByteArray::fromHex(parser.value(inicio).toLatin1());
    const QByteArray bytesFim = QByteArray::fromHex(parser.value(fim).toLatin1());
    const int pausa = parser.value(intervalo).toInt();
    QTextStream entrada(stdin);
    QString linha;
    while (entrada.readLineInto(&linha)) {
        const QByteArray conteudo = conteudoDaLinha(linha, QDate::currentDate());
        if (conteudo.isEmpty())
            continue;
        const QByteArray bytes = pacote(conteudo, bytesInicio, bytesFim);
        if (!escreverTudo(master, bytes)) {
            std::perror("korva-line-sim: write");
            break;
        }
        if (pausa > 0)
            QThread::msleep(pausa);
    }
    // Give the reader time to take the last packet before the line goes away.
    QThread::msleep(300);
    QFile::remove(caminho);
    ::close(fdEscravo);
    ::close(master);
    return 0;
}
