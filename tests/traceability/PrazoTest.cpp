// The total time of a request: a server that drips its answer one byte at a time never lets the
// read time-out fire, and the total cuts it; an answer that ends within the total goes through;
// a connection that never gets through fails as a server not found. Then the same through the
// operations, whose three attempts each stop at the client's total.
//
// Elapsed times are printed for docs/traceability.md and compared only with the caps plus a
// wide margin (the dripped answers would take tens of seconds without the total).

#include "EcoTraceFixture.h"
#include "traceability/ClientesHttp.h"
#include "traceability/FMXEcoTrace.h"
#include "traceability/Http.h"
#include "traceability/TextosEcoTrace.h"

#include <QDate>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace korva::traceability::test {
namespace {

using ecotrace_sim::Roteiro;

// Far above any cap below and far below what a dripped answer takes uncut.
constexpr qint64 kMargemMs = 2500;

// The normal answer of an operation is some 60 bytes: dripped every 400 ms it takes ~25 s.
constexpr int kGotaMs = 400;

struct Resultado {
    QString erro;  // empty: an answer came
    QByteArray corpo;
    qint64 ms = 0;
};

Resultado executa(const RequisicaoHttp& r) {
    Resultado res;
    QElapsedTimer relogio;
    relogio.start();
    try {
        res.corpo = executaHttp(r).corpo;
    } catch (const ErroTransporte& e) {
        res.erro = e.mensagem();
    }
    res.ms = relogio.elapsed();
    return res;
}

class PrazoTest : public EcoTraceTest {
  protected:
    void vincula(TFMXEcoTrace& c) {
        c.setCodigoEmpresaAutenticacao(1);
        c.setSQLConexao(&connection_);
        c.setIdentificador("Lote 3187");
    }
    RequisicaoHttp pedido(const char* caminho) const {
        RequisicaoHttp r;
        r.metodo = MetodoHttp::Post;
        r.url = urlBase() + QLatin1String(caminho);
        r.cabecalhos = {{"Content-Type", "application/json"}};
        r.corpo =
            R"({"cnpj":"47382615000193","email":"classificacao@santarosa.example","password":"demo-ecotrace"})";
        return r;
    }
};

// Bytes every 150 ms keep the 1000 ms read time-out from firing; the 1500 ms total does not.
TEST_F(PrazoTest, ADrippedAnswerIsCutAtTheTotalWithTheReadTimeOutsText) {
    // 20 bytes: some 2.9 s dripped.
    Roteiro gotejado = Roteiro::erro(200, R"({"token":"abcdefgh"})");
    gotejado.gotejarMs = 150;
    sim_.programa("/Ecotrace/Autenticacao", gotejado);
    RequisicaoHttp r = pedido("/Ecotrace/Autenticacao");
    r.tempoConexaoMs = 1000;
    r.tempoLeituraMs = 1000;
    r.tempoTotalMs = 1500;
    const Resultado res = executa(r);
    std::printf("[prazo] resposta gotejada a cada 150 ms, total 1500 ms: cortada em %lld ms\n",
                static_cast<long long>(res.ms));
    EXPECT_EQ(res.erro, "Read timed out.");
    EXPECT_GE(res.ms, 1500);
    EXPECT_LT(res.ms, 1500 + kMargemMs);
    // Without a total the same answer arrives whole, byte by byte: the read time-out alone
    // never fires.
    sim_.programa("/Ecotrace/Autenticacao", gotejado);
    r.tempoTotalMs = 0;
    const Resultado inteiro = executa(r);
    EXPECT_EQ(inteiro.erro, "");
    EXPECT_EQ(inteiro.corpo, R"({"token":"abcdefgh"})");
    EXPECT_GT(inteiro.ms, 1500) << "the dripped answer was not slow enough to show anything";
}

// An answer that ends within the total is taken, however it was dripped.
TEST_F(PrazoTest, AnAnswerThatEndsWithinTheTotalGoesThrough) {
    Roteiro curto = Roteiro::erro(200, R"({"token":"t"})");
    curto.gotejarMs = 60;
    sim_.programa("/Ecotrace/Autenticacao", curto);
    RequisicaoHttp r = pedido("/Ecotrace/Autenticacao");
    r.tempoConexaoMs = 1000;
    r.tempoLeituraMs = 1000;
    r.tempoTotalMs = 3000;
    const Resultado res = executa(r);
    EXPECT_EQ(res.erro, "");
    EXPECT_EQ(res.corpo, R"({"token":"t"})");
}

// Each client's own caps, against a drip that would take some 25 s uncut.
TEST_F(PrazoTest, BothClientsCutADripAtTheirOwnTotal) {
    sim_.programa("/Ecotrace/Autenticacao", Roteiro::gotejar(kGotaMs));
    ClienteHttpClassico classico;
    classico.adicionaCabecalho("Content-Type", "application/json");
    QElapsedTimer relogio;
    relogio.start();
    try {
        classico.post(urlBase() + "/Ecotrace/Autenticacao", pedido("/Ecotrace/Autenticacao").corpo);
        ADD_FAILURE() << "the dripped answer was taken";
    } catch (const ErroTransporte& e) {
        EXPECT_EQ(e.mensagem(), "Read timed out.");
    }
    const qint64 classicoMs = relogio.elapsed();
    EXPECT_GE(classicoMs, ClienteHttpClassico::kTempoTotalMs);
    EXPECT_LT(classicoMs, ClienteHttpClassico::kTempoTotalMs + kMargemMs);

    sim_.programa("/auth/get-token", Roteiro::gotejar(kGotaMs));
    ClienteRest rest;
    rest.setBaseUrl(urlBase());
    rest.setRecurso("/auth/get-token");
    rest.setMetodo(MetodoHttp::Post);
    rest.setCorpo(R"({"email":"classificacao@santarosa.example","password":"demo-ecotrace"})",
                  "application/json");
    relogio.restart();
    EXPECT_THROW(rest.executa(), ErroTransporte);
    const qint64 restMs = relogio.elapsed();
    EXPECT_GE(restMs, ClienteRest::kTempoTotalMs);
    EXPECT_LT(restMs, ClienteRest::kTempoTotalMs + kMargemMs);
    std::printf(
        "[prazo] gotejamento a cada %d ms: cliente clássico cortado em %lld ms, cliente REST em %lld ms\n",
        kGotaMs, static_cast<long long>(classicoMs), static_cast<long long>(restMs));
}

// A listening socket whose queue is full drops the next connections' SYNs: the connection
// never gets through. With no connect time-out of its own, the total ends it, and the text
// is a connect time-out's (the server was not reached).
TEST_F(PrazoTest, TheTotalRunningOutBeforeTheConnectionIsUpIsAServerNotFound) {
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escuta, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(escuta, 0), 0);
    ASSERT_EQ(::getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &n), 0);
    // Fill the queue (never accepted).
    std::vector<int> fila;
    for (int i = 0; i < 4; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        (void)::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fila.push_back(s);
    }
    ::usleep(100 * 1000);

    RequisicaoHttp r;
    r.url = QStringLiteral("http://127.0.0.1:%1/Ecotrace/Autenticacao").arg(ntohs(a.sin_port));
    r.tempoTotalMs = 800;
    const Resultado res = executa(r);
    for (int s : fila)
        ::close(s);
    ::close(escuta);
    EXPECT_TRUE(res.erro.startsWith("Socket Error # 110 Connection timed out after"))
        << res.erro.toStdString();
    EXPECT_EQ(trocaSocketError(res.erro), QString::fromUtf8("Socket Error - Servidor não Localizado"));
    EXPECT_LT(res.ms, 800 + kMargemMs);
}

// Through the operations: each of the three attempts stops at the client's total, and the log
// says "Read timed out." for each.
TEST_F(PrazoTest, AnOperationWhoseServiceDripsFailsThreeTimesEachAtTheTotal) {
    sim_.programa("/Ecotrace/AtualizaPesoResgate", Roteiro::gotejar(kGotaMs), 3);
    auto q = consulta("SELECT 1 AS carcaca, 12 AS sequencia");
    TFMXEcoTrace c;
    vincula(c);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(c.AtualizaPesoResgateEcotraceMETODO(q.get()));
    const qint64 ms = relogio.elapsed();
    std::printf("[prazo] operação com o serviço gotejando: 3 tentativas em %lld ms\n",
                static_cast<long long>(ms));
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    for (const LinhaLog& linha : l)
        EXPECT_EQ(linha.mensagem, "Read timed out.");
    EXPECT_EQ(sim_.requisicoes("/Ecotrace/AtualizaPesoResgate").size(), 3u);
    EXPECT_LT(ms, 3 * ClienteHttpClassico::kTempoTotalMs + kMargemMs);
}

TEST_F(PrazoTest, TheGradingQueryWhoseServiceDripsFailsThreeTimesEachAtTheTotal) {
    sim_.programa("/api/v1/carcass-grading/sequential", Roteiro::gotejar(kGotaMs), 3);
    TFMXEcoTrace c;
    c.setIdApiIntegracao(2);
    vincula(c);
    QString resposta;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(c.ConsultaSequencialMETODO_IA(QDate(2024, 3, 5), "12", 2, resposta));
    const qint64 ms = relogio.elapsed();
    std::printf("[prazo] consulta de classificação com o serviço gotejando: 3 tentativas em %lld ms\n",
                static_cast<long long>(ms));
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    for (const LinhaLog& linha : l)
        EXPECT_EQ(linha.mensagem, "Read timed out.");
    EXPECT_LT(ms, 3 * ClienteRest::kTempoTotalMs + kMargemMs);
}

}  // namespace
}  // namespace korva::traceability::test
