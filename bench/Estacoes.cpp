/*
 * Runs several stations at once as child processes of this same program and gathers their timings.
 * The parent starts the children, waits until all have printed PRONTA, releases them with VAI and
 * parses their G lines until each prints FIM; the child side opens one station and records at a
 * fixed pace. The two sides meet only in these text lines, so a change to what the child prints
 * must be matched in the parent's parser. Other non-empty lines are collected as errors and make
 * the run throw.
 */
#include "Estacoes.h"

#include "EstacaoBancada.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace korva::bench {

namespace {

// Stations record on rails 6 and 7 of chamber 2 (set up to take any number of halves).
// The first recordings of a new backend fill its catalog caches: not counted.
constexpr int kAquecimento = 2;

// Odd sets get 6 and even ones 7: sets 1, 2, 3 go to 6, 7, 6.
int enderecoDoConjunto(int conjunto) {
    return conjunto % 2 == 1 ? 6 : 7;
}

// Standard output is a pipe in a child, hence block buffered: without the flush PRONTA would stay
// in the buffer while the child waits for VAI and the parent waits for PRONTA.
void linha(const QByteArray& texto) {
    std::fwrite(texto.constData(), 1, static_cast<size_t>(texto.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Busy and total CPU time of the whole machine (/proc/stat, first line), in ticks.
std::pair<double, double> cpuDaMaquina() {
    QFile stat(QStringLiteral("/proc/stat"));
    // Zeros on failure make the caller's totals equal, so it leaves the CPU share at 0.
    if (!stat.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> campos = stat.readLine().simplified().split(' ');
    double total = 0, ocioso = 0;
    for (int i = 1; i < campos.size(); ++i) {
        total += campos[i].toDouble();
        if (i == 4 || i == 5)  // idle, iowait
            ocioso += campos[i].toDouble();
    }
    return {total - ocioso, total};
}

// The parent's view of one child. pendente keeps the bytes after the last newline, since a read
// may end in mid-line; the flags are set by acompanhar and not cleared.
struct Filha {
    std::unique_ptr<QProcess> processo;
    QByteArray pendente;
    bool pronta = false;
    bool terminou = false;
};

// Reads what the children wrote until `feito` holds for all, or the time is up.
void acompanhar(std::vector<Filha>& filhas, RodadaEstacoes& rodada, int ms, bool (*feito)(const Filha&),
                QStringList& erros, double& somaComandos) {
    // One deadline for all the children together, not one for each.
    const QDeadlineTimer prazo(ms);
    auto todas = [&] {
        for (const Filha& f : filhas)
            if (!feito(f))
                return false;
        return true;
    };
    while (!todas()) {
        if (prazo.hasExpired())
            throw std::runtime_error("as estações não responderam a tempo");
        for (Filha& f : filhas) {
            f.processo->waitForReadyRead(5);
            f.pendente += f.processo->readAllStandardOutput();
            int fimLinha;
            // Only whole lines are taken: a tail such as "G 12.5" waits here for the rest.
            while ((fimLinha = f.pendente.indexOf('\n')) >= 0) {
                const QByteArray l = f.pendente.left(fimLinha).trimmed();
                f.pendente.remove(0, fimLinha + 1);
                const QList<QByteArray> partes = l.split(' ');
                if (l == "PRONTA") {
                    f.pronta = true;
                } else if (l == "FIM") {
                    f.terminou = true;
                } else if (partes.value(0) == "G" && partes.size() == 5) {
                    // "G 12.500 20.000 9 7.250" adds samples 12.5 and 20, 9 statements and 7.25
                    // ms. The last two are sums until rodarEstacoes divides them.
                    rodada.ateCommit.adicionar(partes[1].toDouble());
                    rodada.atePronta.adicionar(partes[2].toDouble());
                    somaComandos += partes[3].toDouble();
                    rodada.banco += partes[4].toDouble();
                } else if (!l.isEmpty()) {
                    // An error line does not end the wait; the other children go on and the caller
                    // throws afterwards.
                    erros << QString::fromUtf8(l);
                }
            }
            // Tested after the lines are parsed, so a child that printed FIM and exited is not
            // taken for one that died.
            if (f.processo->state() == QProcess::NotRunning && !feito(f)) {
                erros << QStringLiteral("a estação terminou antes da hora: ") +
                             QString::fromUtf8(f.processo->readAllStandardError()).trimmed();
                throw std::runtime_error(erros.join(QStringLiteral(" | ")).toStdString());
            }
        }
    }
}

}  // namespace

RodadaEstacoes rodarEstacoes(int estacoes, int meias, int ritmoMs) {
    RodadaEstacoes rodada;
    // Declared before the children, so it is destroyed after them, on return and on a throw alike.
    OrdemDeBandasDesligada semOrdem;
    reporDia();
    std::vector<Filha> filhas(static_cast<std::size_t>(estacoes));
    QStringList erros;
    double somaComandos = 0;
    for (int k = 0; k < estacoes; ++k) {
        Filha& f = filhas[static_cast<std::size_t>(k)];
        f.processo = std::make_unique<QProcess>();
        f.processo->setProcessChannelMode(QProcess::SeparateChannels);
        // Sets are numbered from 1. The start is asynchronous: a child that fails to start is
        // noticed in acompanhar as not running.
        f.processo->start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--filha"), QString::number(k + 1), QStringLiteral("--meias"),
                           QString::number(meias), QStringLiteral("--ritmo"), QString::number(ritmoMs)});
    }
    try {
        acompanhar(
            filhas, rodada, 180000, [](const Filha& f) { return f.pronta; }, erros, somaComandos);
        // Clock and CPU are sampled once all are ready, which keeps the opening of the stations
        // out of the figures.
        const Relogio::time_point inicio = Relogio::now();
        const auto cpuAntes = cpuDaMaquina();
        for (Filha& f : filhas)
            f.processo->write("VAI\n");
        // The limit is the paced length plus two minutes: 50 halves at 2000 ms give 220000 ms.
        acompanhar(
            filhas, rodada, meias * ritmoMs + 120000, [](const Filha& f) { return f.terminou; }, erros,
            somaComandos);
        rodada.segundos = msDesde(inicio) / 1000.0;
        const auto cpuDepois = cpuDaMaquina();
        // 300 busy ticks out of 400 elapsed give 0.75.
        if (cpuDepois.second > cpuAntes.second)
            rodada.cpuOcupada = (cpuDepois.first - cpuAntes.first) / (cpuDepois.second - cpuAntes.second);
    } catch (...) {
        for (Filha& f : filhas)
            f.processo->kill();
        throw;
    }
    // After FIM a child still closes its station; waiting here lets it finish before reporDia puts
    // the day back.
    for (Filha& f : filhas)
        f.processo->waitForFinished(30000);
    if (!erros.isEmpty())
        throw std::runtime_error(erros.join(QStringLiteral(" | ")).toStdString());
    // With no reported recording, as when meias is 2 or less, dividing by 1 leaves the averages at
    // 0 instead of 0/0.
    const double n = rodada.ateCommit.vazia() ? 1 : static_cast<double>(rodada.ateCommit.tamanho());
    rodada.comandos = somaComandos / n;
    rodada.banco /= n;
    reporDia();
    return rodada;
}

int executarFilha(int conjunto, int meias, int ritmoMs) {
    try {
        EstacaoBancada estacao(nomeEstacao(conjunto));
        estacao.abrir();
        if (!estacao.pronta())
            throw std::runtime_error("a tela não ficou pronta: " +
                                     estacao.mensagens().join(QStringLiteral(" | ")).toStdString());
        estacao.escolherEndereco(enderecoDoConjunto(conjunto));
        const QStringList codigos = codigosDoConjunto(conjunto).mid(0, meias);
        if (const QStringList m = estacao.mensagens(); !m.isEmpty())
            throw std::runtime_error(m.join(QStringLiteral(" | ")).toStdString());
        linha("PRONTA");
        std::string vai;
        // The text is not examined: any line, or the end of input, starts the run.
        std::getline(std::cin, vai);

        Relogio::time_point proxima = Relogio::now();
        int aquecimento = kAquecimento;
        for (const QString& codigo : codigos) {
            // Due times advance by a fixed step, so a late recording does not shift the later
            // ones. At 1000 ms, one that takes 1300 is followed by a 1 ms idle, and the next is
            // still due to end at 2000.
            proxima += std::chrono::milliseconds(ritmoMs);
            const bool leu = estacao.ler(codigo);
            const TemposGravacao t = leu ? estacao.gravar() : TemposGravacao{};
            const QStringList m = estacao.mensagens();
            // A failed recording is reported but neither stops the run nor uses up a warm-up turn.
            if (!leu || !t.gravou || !m.isEmpty()) {
                linha("ERRO " + codigo.toUtf8() + ": " + m.join(QStringLiteral(" | ")).toUtf8());
            } else if (aquecimento > 0) {
                --aquecimento;
            } else {
                linha("G " + QByteArray::number(t.ateCommit, 'f', 3) + ' ' +
                      QByteArray::number(t.atePronta, 'f', 3) + ' ' +
                      QByteArray::number(static_cast<qulonglong>(t.comandosAteCommit)) + ' ' +
                      QByteArray::number(t.bancoAteCommit, 'f', 3));
            }
            // Idle until the next half comes: the screen's timers run here.
            const double resta = std::chrono::duration<double, std::milli>(proxima - Relogio::now()).count();
            EstacaoBancada::ocioso(std::max(1, static_cast<int>(resta)));
        }
        // Sent before closing, so the time to close is not part of the measured run.
        linha("FIM");
        estacao.fechar();
        return 0;
    } catch (const std::exception& e) {
        linha(QByteArray("ERRO ") + e.what());
        return 1;
    }
}

}  // namespace korva::bench
