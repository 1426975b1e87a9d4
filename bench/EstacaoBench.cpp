// The station's hot paths, driven through the real station offscreen against the plant in
// PGDATABASE (scripts/bench: the demo plant, then the same with years of history):
//
//   Abertura            the show step: TF_ClassificacaoFinal built and shown until ready
//   Leitura             a badge packet to its record loaded and shown (no recording)
//   Gravacao            F9 to the commit of one half (and to the screen ready again)
//   GravacaoMinima      the same writes by hand with plain libpq: simple and pipelined
//   Etiqueta            a field-list label of three pieces rendered to bytes
//   Estacoes/N          N stations (processes) recording at once, paced
//   Servico/modo        F9 to the screen ready with the traceability service well, down,
//                       refusing, hanging or dripping (the sends wait in the queue), and the
//                       time from the service's return to the last send delivered
//   Graduacao           readings in mode 2 with the grading API hanging: the first ones wait for
//                       it, then it is left alone
//
// Each iteration is timed by hand (UseManualTime); the p50/p99 of the iterations are counters
// of each line and, with --resumo FILE, lines of a summary that scripts/bench puts side by side.
// Other modes: --planos (the plan capture, see Planos.h), --perfil (every statement of a start-up,
// readings and recordings with its time) and --filha (one of the stations of Estacoes/N). Every option of
// Google Benchmark works as usual.
#include "Bancada.h"
#include "EstacaoBancada.h"
#include "Estacoes.h"
#include "Etiqueta.h"
#include "Planos.h"
#include "Servico.h"
#include "TransacaoMinima.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace korva::bench {
namespace {

struct Opcoes {
    int iteracoes = 1;  // divides the default iteration counts (--rapido: 4)
    int meiasPorEstacao = 40;
    int ritmoMs = 250;
};
Opcoes opcoes;

// The single-process benchmarks' workstation and what the recording benchmark captured.
std::unique_ptr<EstacaoBancada> estacaoUnica;
std::vector<EscritasMeia> escritasCapturadas;

EstacaoBancada& estacao() {
    if (!estacaoUnica)
        estacaoUnica = std::make_unique<EstacaoBancada>(nomeEstacao(1));
    return *estacaoUnica;
}

// The screen open and ready, recording on rail 6, opened with the band order check as the
// plant has it now (the parameters are read once per show).
EstacaoBancada& estacaoAberta() {
    static QByteArray abertaCom;
    const QByteArray ordem = admin().valor(
        "SELECT valida_classif_final_banda::text FROM korva_pec.parametros "
        "WHERE codigo_empresa = 1");
    EstacaoBancada& e = estacao();
    if (e.tela() && abertaCom != ordem)
        e.fechar();
    abertaCom = ordem;
    if (!e.tela()) {
        e.abrir();
        if (!e.pronta())
            throw std::runtime_error("a tela não ficou pronta: " + e.mensagens().join(" | ").toStdString());
        e.escolherEndereco(6);
    }
    return e;
}

int iteracoes(int padrao) {
    return std::max(2, padrao / opcoes.iteracoes);
}

bool falhou(benchmark::State& state, const QString& onde, const QStringList& mensagens) {
    if (mensagens.isEmpty())
        return false;
    state.SkipWithError(
        (onde + QStringLiteral(": ") + mensagens.join(QStringLiteral(" | "))).toStdString().c_str());
    return true;
}

// Runs fn, turning an exception into the benchmark's error.
template <typename Fn>
void protegido(benchmark::State& state, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_Abertura(benchmark::State& state) {
    protegido(state, [&] {
        EstacaoBancada& e = estacao();
        e.fechar();
        Amostras amostras;
        std::uint64_t comandos = 0;
        double banco = 0;
        for (auto _ : state) {
            const std::uint64_t antes = comandosEnviados();
            const double bancoAntes = msEmComandos();
            const Relogio::time_point inicio = Relogio::now();
            e.abrir();
            const double ms = msDesde(inicio);
            comandos += comandosEnviados() - antes;
            banco += msEmComandos() - bancoAntes;
            state.SetIterationTime(ms / 1000.0);
            amostras.adicionar(ms);
            if (!e.pronta() && falhou(state, QStringLiteral("abertura"),
                                      e.mensagens() << QStringLiteral("não ficou pronta")))
                break;
            if (falhou(state, QStringLiteral("abertura"), e.mensagens()))
                break;
            e.fechar();
            EstacaoBancada::ocioso(5);
        }
        const double n = double(std::max<std::size_t>(1, amostras.tamanho()));
        relatar(state, QStringLiteral("abertura"), amostras, double(comandos) / n, "", banco / n);
    });
}

void BM_Leitura(benchmark::State& state) {
    protegido(state, [&] {
        EstacaoBancada& e = estacaoAberta();
        reporDia();
        // Band B of 11 recorded: band A of any sequence may be read next.
        const QStringList codigos = codigosDoConjunto(0);
        if (!e.ler(codigos.first()) || !e.gravar().gravou)
            throw std::runtime_error("a banda B de 11 não foi gravada: " +
                                     e.mensagens().join(" | ").toStdString());
        QStringList bandasA;
        for (const QString& c : codigos)
            if (c.endsWith(QLatin1Char('A')))
                bandasA << c;
        Amostras amostras;
        std::uint64_t comandos = 0;
        double banco = 0;
        int i = 0;
        for (auto _ : state) {
            const QString codigo = bandasA[i++ % bandasA.size()];
            const std::uint64_t antes = comandosEnviados();
            const double bancoAntes = msEmComandos();
            const Relogio::time_point inicio = Relogio::now();
            const bool leu = e.ler(codigo);
            const double ms = msDesde(inicio);
            comandos += comandosEnviados() - antes;
            banco += msEmComandos() - bancoAntes;
            state.SetIterationTime(ms / 1000.0);
            amostras.adicionar(ms);
            if (falhou(state, QStringLiteral("leitura ") + codigo,
                       leu ? e.mensagens() : e.mensagens() << QStringLiteral("registro não carregado")))
                break;
            EstacaoBancada::ocioso(2);
        }
        const double n = double(std::max<std::size_t>(1, amostras.tamanho()));
        relatar(state, QStringLiteral("leitura"), amostras, double(comandos) / n, "", banco / n);
        reporDia();
    });
}

// Records the demo's halves in order; when they run out the day is put back (not timed) and
// the order starts again. The writes of the first pass are kept for GravacaoMinima.
void BM_Gravacao(benchmark::State& state) {
    protegido(state, [&] {
        // Bands A and B of a carcass come within the same second here.
        OrdemDeBandasDesligada semOrdem;
        EstacaoBancada& e = estacaoAberta();
        const QStringList codigos = codigosDoConjunto(0);
        reporDia();
        escritasCapturadas.clear();
        bool capturar = true;
        Amostras ateCommit, atePronta;
        std::uint64_t comandosCommit = 0, comandosPronta = 0;
        double bancoCommit = 0, bancoPronta = 0;
        int i = 0;
        for (auto _ : state) {
            if (i == codigos.size()) {
                reporDia();
                i = 0;
                capturar = false;
            }
            const QString codigo = codigos[i++];
            if (!e.ler(codigo) && falhou(state, QStringLiteral("leitura ") + codigo,
                                         e.mensagens() << QStringLiteral("registro não carregado")))
                break;
            CapturaEscritas captura;
            if (capturar)
                captura.antes(e.idRegistro(), codigo.right(1));
            const TemposGravacao t = e.gravar();
            if (falhou(state, QStringLiteral("gravação ") + codigo,
                       t.gravou ? e.mensagens() : e.mensagens() << QStringLiteral("sem commit")))
                break;
            state.SetIterationTime(t.ateCommit / 1000.0);
            ateCommit.adicionar(t.ateCommit);
            atePronta.adicionar(t.atePronta);
            comandosCommit += t.comandosAteCommit;
            comandosPronta += t.comandos;
            bancoCommit += t.bancoAteCommit;
            bancoPronta += t.banco;
            if (capturar)
                escritasCapturadas.push_back(captura.depois(codigo));
            EstacaoBancada::ocioso(2);
        }
        const double n = double(std::max<std::size_t>(1, ateCommit.tamanho()));
        relatar(state, QStringLiteral("gravacao"), ateCommit, double(comandosCommit) / n, "",
                bancoCommit / n);
        relatar(state, QStringLiteral("gravacao_pronta"), atePronta, double(comandosPronta) / n, "pronta_",
                bancoPronta / n);
        reporDia();
    });
}

void BM_GravacaoMinima(benchmark::State& state) {
    protegido(state, [&] {
        if (escritasCapturadas.empty())
            throw std::runtime_error("rode Gravacao antes (as escritas da estação vêm de lá)");
        const bool pipeline = state.range(0) == 1;
        Conexao conexao;
        double banco = 0;
        // A new connection fills its catalog caches on its first statements: one pass untimed.
        reporDia();
        for (const EscritasMeia& meia : escritasCapturadas)
            pipeline ? gravarMinimaPipeline(conexao.pg(), meia) : gravarMinimaSimples(conexao.pg(), meia);
        reporDia();
        Amostras amostras;
        std::uint64_t comandos = 0;
        std::size_t i = 0;
        for (auto _ : state) {
            if (i == escritasCapturadas.size()) {
                reporDia();
                i = 0;
            }
            const EscritasMeia& meia = escritasCapturadas[i++];
            const double ms =
                pipeline ? gravarMinimaPipeline(conexao.pg(), meia) : gravarMinimaSimples(conexao.pg(), meia);
            banco += ms;
            comandos += meia.escritas.size() + 2;
            state.SetIterationTime(ms / 1000.0);
            amostras.adicionar(ms);
        }
        relatar(state,
                pipeline ? QStringLiteral("gravacao_minima_pipeline") : QStringLiteral("gravacao_minima"),
                amostras, double(comandos) / double(std::max<std::size_t>(1, amostras.tamanho())), "",
                banco / double(std::max<std::size_t>(1, amostras.tamanho())));
        reporDia();
    });
}

void BM_Etiqueta(benchmark::State& state) {
    protegido(state, [&] {
        EstacaoBancada& e = estacao();
        const int layout = layoutDaPlanta();
        // The bytes of one label, once, into a file.
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("etiqueta"));
        renderizarEtiqueta(e.conexao(), layout, QStringLiteral("0101"), QStringLiteral("A"), arquivo);
        const double bytes = double(QFile(arquivo).size());
        Amostras amostras;
        std::uint64_t comandos = 0;
        double banco = 0;
        for (auto _ : state) {
            const std::uint64_t antes = comandosEnviados();
            const double bancoAntes = msEmComandos();
            const Relogio::time_point inicio = Relogio::now();
            renderizarEtiqueta(e.conexao(), layout, QStringLiteral("0101"), QStringLiteral("A"),
                               QStringLiteral("/dev/null"));
            const double ms = msDesde(inicio);
            comandos += comandosEnviados() - antes;
            banco += msEmComandos() - bancoAntes;
            state.SetIterationTime(ms / 1000.0);
            amostras.adicionar(ms);
        }
        state.counters["bytes"] = bytes;
        const double n = double(std::max<std::size_t>(1, amostras.tamanho()));
        relatar(state, QStringLiteral("etiqueta"), amostras, double(comandos) / n, "", banco / n);
    });
}

// Records the demo's halves while the service behaves as the mode says; F9 to the screen ready is
// what is timed. Then the service is made well and the time until nothing is owed is reported.
void BM_Servico(benchmark::State& state) {
    protegido(state, [&] {
        const auto modo = ServicoSimulado::kModos[state.range(0)];
        OrdemDeBandasDesligada semOrdem;
        reporDia();
        // The registration is read when the screen is shown: a fresh one with the service registered.
        estacao().fechar();
        ServicoSimulado servico(modo);
        EstacaoBancada& e = estacaoAberta();
        const QStringList codigos = codigosDoConjunto(0);
        Amostras atePronta;
        int i = 0;
        for (auto _ : state) {
            if (i == codigos.size())
                break;
            const QString codigo = codigos[i++];
            if (!e.ler(codigo) && falhou(state, QStringLiteral("leitura ") + codigo,
                                         e.mensagens() << QStringLiteral("registro não carregado")))
                break;
            const TemposGravacao t = e.gravar();
            if (falhou(state, QStringLiteral("gravação ") + codigo,
                       t.gravou ? e.mensagens() : e.mensagens() << QStringLiteral("sem commit")))
                break;
            state.SetIterationTime(t.atePronta / 1000.0);
            atePronta.adicionar(t.atePronta);
            EstacaoBancada::ocioso(2);
        }
        const int devidos = ServicoSimulado::pendentes();
        servico.comportar(ServicoSimulado::Modo::Bem);
        const Relogio::time_point volta = Relogio::now();
        while (ServicoSimulado::pendentes() > 0 && msDesde(volta) < 600000)
            EstacaoBancada::ocioso(20);
        state.counters["devidos_no_fim"] = devidos;
        state.counters["entrega_ms"] = msDesde(volta);
        relatar(state, QStringLiteral("servico_") + ServicoSimulado::nome(modo), atePronta, -1, "pronta_");
        e.fechar();
        reporDia();
    });
}

// Mode 2: every reading asks the grading API for the quality; here the API hangs. Reported: the
// readings' times in order (the first ones wait for the API's limits, three attempts each), and
// their p50/p99.
void BM_Graduacao(benchmark::State& state) {
    protegido(state, [&] {
        OrdemDeBandasDesligada semOrdem;
        reporDia();
        const QByteArray antes = admin().valor(
            "SELECT utiliza_class_auto_carcaca::text FROM korva_pec.parametros WHERE codigo_empresa = 1");
        estacao().fechar();
        ServicoSimulado servico(ServicoSimulado::Modo::Bem);
        servico.comportar(ServicoSimulado::Modo::Pendurado, "/api/v1/carcass-grading/sequential");
        admin().exec(
            "UPDATE korva_pec.parametros SET utiliza_class_auto_carcaca = 2 WHERE codigo_empresa = 1");
        EstacaoBancada& e = estacaoAberta();
        const QStringList codigos = codigosDoConjunto(0);
        Amostras leituras;
        int i = 0;
        for (auto _ : state) {
            const QString codigo = codigos[i++ % codigos.size()];
            const Relogio::time_point inicio = Relogio::now();
            e.ler(codigo);
            const double ms = msDesde(inicio);
            state.SetIterationTime(ms / 1000.0);
            leituras.adicionar(ms);
            if (leituras.tamanho() <= 4)
                state.counters["leitura_" + std::to_string(leituras.tamanho()) + "_ms"] = ms;
            // The notice that the API is left alone is the one message expected.
            e.mensagens();
            EstacaoBancada::ocioso(2);
        }
        relatar(state, QStringLiteral("graduacao_pendurada"), leituras);
        e.fechar();
        admin().exec(
            "UPDATE korva_pec.parametros SET utiliza_class_auto_carcaca = $1::numeric WHERE codigo_empresa = "
            "1",
            {antes});
        reporDia();
    });
}

void BM_Estacoes(benchmark::State& state) {
    protegido(state, [&] {
        // The single-process screen would be a station more: it goes first.
        if (estacaoUnica)
            estacaoUnica->fechar();
        const int n = static_cast<int>(state.range(0));
        for (auto _ : state) {
            const RodadaEstacoes r = rodarEstacoes(n, opcoes.meiasPorEstacao, opcoes.ritmoMs);
            state.SetIterationTime(r.segundos);
            state.counters["estacoes"] = n;
            state.counters["ritmo_ms"] = opcoes.ritmoMs;
            state.counters["cpu_ocupada"] = r.cpuOcupada;
            relatar(state, QStringLiteral("estacoes_%1").arg(n), r.ateCommit, r.comandos, "", r.banco);
            relatar(state, QStringLiteral("estacoes_%1_pronta").arg(n), r.atePronta, -1, "pronta_");
        }
    });
}

void registrar() {
    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Abertura", BM_Abertura)
        ->Iterations(iteracoes(12))
        ->UseManualTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Leitura", BM_Leitura)
        ->Iterations(iteracoes(200))
        ->UseManualTime()
        ->Unit(kMillisecond);
    // Two passes over the demo's 59 halves.
    benchmark::RegisterBenchmark("Gravacao", BM_Gravacao)
        ->Iterations(iteracoes(118))
        ->UseManualTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("GravacaoMinima", BM_GravacaoMinima)
        ->ArgName("pipeline")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(iteracoes(118))
        ->UseManualTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Etiqueta", BM_Etiqueta)
        ->Iterations(iteracoes(100))
        ->UseManualTime()
        ->Unit(kMillisecond);
    // The demo's 59 halves per mode; hanging and dripping are cut by the sender's limits only.
    benchmark::RegisterBenchmark("Servico", BM_Servico)
        ->ArgName("modo")
        ->DenseRange(0, int(std::size(ServicoSimulado::kModos)) - 1)
        ->Iterations(59)
        ->UseManualTime()
        ->Unit(kMillisecond);
    // Two readings wait for the API (3 attempts of 5 s each), the rest do not.
    benchmark::RegisterBenchmark("Graduacao", BM_Graduacao)
        ->Iterations(iteracoes(20))
        ->UseManualTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Estacoes", BM_Estacoes)
        ->ArgName("n")
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Arg(8)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(kMillisecond);
}

// The offscreen platform says this on every window shown; nothing else of Qt's is hidden.
QtMessageHandler anterior = nullptr;
void filtrarMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.contains(QLatin1String("propagateSizeHints")) ||
        texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    anterior(tipo, contexto, texto);
}

// Takes out this program's own options; what is left goes to Google Benchmark.
bool opcao(int& argc, char** argv, int& i, const char* nome, QString* valor) {
    if (std::strcmp(argv[i], nome) != 0)
        return false;
    int usados = 1;
    if (valor) {
        if (i + 1 >= argc)
            throw std::runtime_error(std::string(nome) + " pede um valor");
        *valor = QString::fromLocal8Bit(argv[i + 1]);
        usados = 2;
    }
    for (int j = i; j + usados <= argc; ++j)
        argv[j] = argv[j + usados];
    argc -= usados;
    --i;
    return true;
}

}  // namespace
}  // namespace korva::bench

int main(int argc, char** argv) {
    using namespace korva::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int filha = 0;
    bool planos = false;
    bool perfil = false;
    QString resumo;
    try {
        for (int i = 1; i < argc; ++i) {
            QString v;
            if (opcao(argc, argv, i, "--filha", &v))
                filha = v.toInt();
            else if (opcao(argc, argv, i, "--meias", &v))
                opcoes.meiasPorEstacao = v.toInt();
            else if (opcao(argc, argv, i, "--ritmo", &v))
                opcoes.ritmoMs = v.toInt();
            else if (opcao(argc, argv, i, "--resumo", &v))
                resumo = v;
            else if (opcao(argc, argv, i, "--rapido", nullptr))
                opcoes.iteracoes = 4;
            else if (opcao(argc, argv, i, "--planos", nullptr))
                planos = true;
            else if (opcao(argc, argv, i, "--perfil", nullptr))
                perfil = true;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estacao: %s\n", e.what());
        return 2;
    }
    capturarPlanos(planos);
    anterior = qInstallMessageHandler(filtrarMensagens);
    QApplication app(argc, argv);
    if (planos)
        return executarPlanos();
    if (perfil)
        return executarPerfil();
    if (filha > 0)
        return executarFilha(filha, opcoes.meiasPorEstacao, opcoes.ritmoMs);
    try {
        prepararPlanta();
        if (!resumo.isEmpty())
            abrirResumo(resumo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estacao: %s\n", e.what());
        return 1;
    }
    registrar();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    estacaoUnica.reset();
    return 0;
}
