// The queue of sends owed to the service: what a sender takes (oldest due first, a carcass's
// sends in order, never one another sender holds), what one attempt writes (the operation's log
// row and the queue row's outcome), the pause after failures, and the sender on its own thread.

#include "EcoTraceFixture.h"
#include "data/Connection.h"
#include "traceability/FilaIntegracao.h"
#include "traceability/RemetenteFila.h"
#include "traceability/TrabalhadorFila.h"

#include <QElapsedTimer>
#include <QThread>

#include <set>

namespace korva::traceability::test {
namespace {

using ecotrace_sim::Roteiro;

// Polls the condition until it holds or the time is up (the senders and the simulator run on
// threads of their own).
bool ate(const std::function<bool()>& condicao, int ms) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

class FilaTest : public EcoTraceTest {
  protected:
    // Writes a send of the carcass, committed; its id.
    qint64 enfileira(qint64 idRegistro, const QString& corpo, const char* operacao = kOperacaoClassificacao) {
        EnvioFila e;
        e.operacao = QLatin1String(operacao);
        e.codigoEmpresa = 1;
        e.idRegistroAbate = idRegistro;
        e.identificador = QStringLiteral("Lote 5281-1 - Sequêncial %1 - Banda 1").arg(idRegistro);
        e.corpo = corpo;
        enfileirar(connection_, e, QStringLiteral("ESTACAOTESTE"));
        return connection_
            .execute(QStringLiteral("SELECT max(id_integracao_fila) FROM korva_mat.integracao_fila"))
            .rows[0][0]
            .toLongLong();
    }
    QString corpo(int n) { return QStringLiteral("{\"in_nr_sequencial\":%1}").arg(n); }
    QVariant fila(qint64 id, const char* coluna) {
        return connection_
            .execute(QStringLiteral("SELECT %1 FROM korva_mat.integracao_fila WHERE id_integracao_fila = %2")
                         .arg(QLatin1String(coluna))
                         .arg(id))
            .rows[0][0];
    }
    // Another connection to the scratch database, as a sender of its own has.
    std::unique_ptr<data::Connection> outraConexao() {
        auto c = std::make_unique<data::Connection>();
        c->setSettings(connection_.settings());
        c->open();
        return c;
    }
    // How a sender on a thread of its own opens its connection to the scratch database.
    TrabalhadorFila::AbreConexao abridor(const QString& nomeAplicacao = QString()) {
        data::ConnectionSettings ajustes = connection_.settings();
        if (!nomeAplicacao.isEmpty())
            ajustes.applicationName = nomeAplicacao;
        return [ajustes] {
            auto conexao = std::make_unique<data::Connection>();
            conexao->setSettings(ajustes);
            conexao->open();
            return conexao;
        };
    }
    static ConfiguracaoRemetente configuracao(qint64 primeira = 10, qint64 maior = 40) {
        ConfiguracaoRemetente c;
        c.prazos = {300, 300, 900};
        c.primeiraPausaMs = primeira;
        c.maiorPausaMs = maior;
        return c;
    }
};

TEST_F(FilaTest, ADeliveredSendHasTheOperationsLogRowAndIsMarkedDelivered) {
    const qint64 id = enfileira(12, corpo(12));
    RemetenteFila remetente(connection_, configuracao());
    const RemetenteFila::Passo passo = remetente.enviarVencidos();
    EXPECT_EQ(passo.entregues, 1);
    EXPECT_EQ(passo.falhas, 0);

    EXPECT_EQ(corpos("/Ecotrace/EnviaClassificacaoAbate"), QStringList({corpo(12)}));
    EXPECT_EQ(sim_.requisicoes("/Ecotrace/Autenticacao").size(), 1u);
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].idRecurso, 2);
    EXPECT_EQ(l[0].situacao, "Executada");
    EXPECT_EQ(l[0].identificador, "Lote 5281-1 - Sequêncial 12 - Banda 1");
    EXPECT_EQ(l[0].envio, corpo(12));
    EXPECT_EQ(l[0].mensagem, "EnviaClassificacaoAbate: registro recebido");
    EXPECT_FALSE(fila(id, "entregue_em").isNull());
    EXPECT_EQ(fila(id, "tentativas").toInt(), 1);
    EXPECT_TRUE(fila(id, "ultimo_erro").isNull());
    // The log row and the mark were written together.
    EXPECT_EQ(connection_
                  .execute(QStringLiteral("SELECT (SELECT xmin::text FROM korva_mat.integracao_log) = "
                                          "(SELECT xmin::text FROM korva_mat.integracao_fila)"))
                  .rows[0][0]
                  .toBool(),
              true);
    // Nothing more is due.
    EXPECT_EQ(remetente.enviarVencidos().entregues, 0);
    EXPECT_EQ(sim_.requisicoes("/Ecotrace/EnviaClassificacaoAbate").size(), 1u);
}

TEST_F(FilaTest, AFailureKeepsTheSendOwedWithItsErrorAndThePauseGrowsToItsCap) {
    const qint64 id = enfileira(12, corpo(12));
    sim_.programa("/Ecotrace/EnviaClassificacaoAbate", Roteiro::erro(503, R"({"message":"manutenção"})"),
                  100);
    RemetenteFila remetente(connection_, configuracao(10, 40));
    // Each failure: a log row as the operation's own attempts write it, the send owed again after
    // the pause, which doubles up to its cap.
    const qint64 pausas[] = {10, 20, 40, 40};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ate([&] { return remetente.enviarVencidos().falhas == 1; }, 2000));
        EXPECT_EQ(remetente.pausaMs(), pausas[i]);
        EXPECT_EQ(fila(id, "tentativas").toInt(), i + 1);
    }
    EXPECT_TRUE(fila(id, "entregue_em").isNull());
    EXPECT_EQ(fila(id, "ultimo_erro").toString(), QStringLiteral("manutenção"));
    const auto l = logs();
    ASSERT_EQ(l.size(), 4u);
    for (const LinhaLog& linha : l) {
        EXPECT_EQ(linha.situacao, "Falha na Execução");
        EXPECT_EQ(linha.mensagem, "manutenção");
        EXPECT_EQ(linha.envio, corpo(12));
    }
    // Well again: delivered, and the pause is over.
    sim_.limpaRoteiros();
    EXPECT_TRUE(ate([&] { return remetente.enviarVencidos().entregues == 1; }, 2000));
    EXPECT_EQ(remetente.pausaMs(), 0);
    EXPECT_FALSE(fila(id, "entregue_em").isNull());
    EXPECT_EQ(fila(id, "tentativas").toInt(), 5);
    EXPECT_TRUE(fila(id, "ultimo_erro").isNull());
    // The service's side of it: four refusals, then the answer.
    std::vector<int> estados;
    for (const auto& r : sim_.requisicoes("/Ecotrace/EnviaClassificacaoAbate"))
        estados.push_back(r.status);
    EXPECT_EQ(estados, (std::vector<int>{503, 503, 503, 503, 200}));
}

// What a sender may take, with another sender's transaction holding a send.
TEST_F(FilaTest, ASenderPassesOverWhatAnotherHoldsAndACarcassWaitsForItsOlderSend) {
    const qint64 x1 = enfileira(11, corpo(1));
    const qint64 x2 = enfileira(11, corpo(2));
    const qint64 y1 = enfileira(12, corpo(3));
    std::unique_ptr<data::Connection> outra = outraConexao();
    data::Transaction segura(*outra);
    const std::optional<EnvioFila> primeiro = tomarProximo(*outra);
    ASSERT_TRUE(primeiro);
    EXPECT_EQ(primeiro->id, x1);
    EXPECT_EQ(primeiro->corpo, corpo(1));
    EXPECT_EQ(primeiro->codigoEmpresa, 1);
    {
        // x1 is held; x2 waits for it (same carcass): y1 is what this sender gets.
        data::Transaction t(connection_);
        const std::optional<EnvioFila> segundo = tomarProximo(connection_);
        ASSERT_TRUE(segundo);
        EXPECT_EQ(segundo->id, y1);
        // And with y1 held as well, nothing.
        std::unique_ptr<data::Connection> terceira = outraConexao();
        data::Transaction t3(*terceira);
        EXPECT_FALSE(tomarProximo(*terceira));
    }
    segura.rollback();
    // Released, and x1 not yet due: still nothing of carcass 11, y1 first.
    connection_.execute(QStringLiteral("UPDATE korva_mat.integracao_fila SET proxima_tentativa = "
                                       "clock_timestamp() + interval '1 hour' WHERE id_integracao_fila = %1")
                            .arg(x1));
    {
        data::Transaction t(connection_);
        const std::optional<EnvioFila> e = tomarProximo(connection_);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->id, y1);
    }
    EXPECT_NE(x2, 0);
    // What is owed, and for how long.
    const SituacaoFila s = situacaoFila(connection_, 0);
    EXPECT_EQ(s.pendentes, 3);
    EXPECT_EQ(s.atrasados, 3);
    EXPECT_EQ(situacaoFila(connection_, 3600 * 1000).atrasados, 0);
}

TEST_F(FilaTest, ABodyThatCouldNotBeMadeIsLoggedAsTheOperationLogsItAndNotSent) {
    const qint64 id = enfileira(12, QString(), kOperacaoPesoResgate);
    RemetenteFila remetente(connection_, configuracao());
    EXPECT_EQ(remetente.enviarVencidos().entregues, 1);
    EXPECT_TRUE(sim_.requisicoes().empty());
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].idRecurso, 4);
    EXPECT_EQ(l[0].envio, "Problema com a geração do JSON em AtualizaPesoResgateMETODO");
    EXPECT_EQ(l[0].mensagem, "Não foi possível gerar o JSON em AtualizaPesoResgateMETODO.");
    EXPECT_FALSE(fila(id, "entregue_em").isNull());
}

TEST_F(FilaTest, AMissingResourceLeavesNoLogRowAndTheSendOwed) {
    const qint64 id = enfileira(12, corpo(12));
    connection_.execute(
        QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = NULL "
                       "WHERE nome_recurso = 'EnviaClassificacaoAbate'"));
    RemetenteFila remetente(connection_, configuracao());
    EXPECT_EQ(remetente.enviarVencidos().falhas, 1);
    EXPECT_TRUE(logs().empty());
    EXPECT_TRUE(sim_.requisicoes().empty());
    EXPECT_EQ(fila(id, "ultimo_erro").toString(),
              QStringLiteral("EnviaClassificacaoAbate , Recurso não encontrado/não cadastrado"));
    EXPECT_TRUE(fila(id, "entregue_em").isNull());
}

// Two senders on threads of their own, each with its own connection, over the same sends: each
// body reaches the service once.
TEST_F(FilaTest, TwoSendersNeverSendOneTwice) {
    constexpr int kEnvios = 40;
    for (int i = 0; i < kEnvios; ++i)
        enfileira(100 + i % 10, corpo(i));
    TrabalhadorFila::Configuracao c;
    c.remetente = configuracao();
    c.intervaloMs = 50;
    const TrabalhadorFila::AbreConexao abre = abridor();
    {
        TrabalhadorFila a(abre, c);
        TrabalhadorFila b(abre, c);
        a.acordar();
        b.acordar();
        EXPECT_TRUE(ate([&] { return devidos() == 0; }, 30000)) << devidos();
    }
    const QStringList enviados = corpos("/Ecotrace/EnviaClassificacaoAbate");
    EXPECT_EQ(enviados.size(), kEnvios);
    EXPECT_EQ(std::set<QString>(enviados.begin(), enviados.end()).size(), size_t(kEnvios));
    // Each carcass's sends in the order written.
    for (int carcaca = 0; carcaca < 10; ++carcaca) {
        int anterior = -1;
        for (const QString& e : enviados) {
            const int n = e.mid(20, e.size() - 21).toInt();
            if (n % 10 != carcaca)
                continue;
            EXPECT_GT(n, anterior) << e.toStdString();
            anterior = n;
        }
    }
    EXPECT_EQ(logs().size(), size_t(kEnvios));
}

// Stopping cuts a send under way short: it stays owed as it was, no attempt written.
TEST_F(FilaTest, StoppingCutsASendUnderWayShortAndLeavesItOwed) {
    const qint64 id = enfileira(12, corpo(12));
    sim_.programa("/Ecotrace/EnviaClassificacaoAbate", Roteiro::gotejar(200), 10);
    TrabalhadorFila::Configuracao c;
    c.remetente = configuracao();
    // Long enough that only the stop can end the attempt.
    c.remetente.prazos = {60000, 60000, 600000};
    auto trabalhador = std::make_unique<TrabalhadorFila>(abridor(), c);
    ASSERT_TRUE(ate([&] { return !sim_.requisicoes("/Ecotrace/EnviaClassificacaoAbate").empty(); }, 5000));
    trabalhador.reset();
    EXPECT_TRUE(fila(id, "entregue_em").isNull());
    EXPECT_EQ(fila(id, "tentativas").toInt(), 0);
    EXPECT_TRUE(logs().empty());
}

// A sender held by a database that does not answer (here: a lock it waits for) does not hold the
// one who stops it: the stop returns, and the sender ends by itself once the database answers.
TEST_F(FilaTest, AStopDoesNotWaitForADatabaseThatDoesNotAnswer) {
    enfileira(12, corpo(12));
    std::unique_ptr<data::Connection> trava = outraConexao();
    data::Transaction segura(*trava);
    trava->execute(QStringLiteral("LOCK TABLE korva_mat.integracao_fila IN ACCESS EXCLUSIVE MODE"));
    TrabalhadorFila::Configuracao c;
    c.remetente = configuracao();
    auto trabalhador = std::make_unique<TrabalhadorFila>(abridor(QStringLiteral("fila_presa")), c);
    const auto presos = [&] {
        return connection_
            .execute(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                                    "'fila_presa' AND wait_event_type = 'Lock'"))
            .rows[0][0]
            .toInt();
    };
    ASSERT_TRUE(ate([&] { return presos() == 1; }, 10000));
    trabalhador.reset();  // returns, the sender still waiting for the lock
    EXPECT_EQ(presos(), 1);
    segura.rollback();
    // Let go, it ends by itself: its session goes away, and the send it did not finish stays owed
    // or went (it had taken it before the stop): never half-done.
    EXPECT_TRUE(ate(
        [&] {
            return connection_
                       .execute(QStringLiteral(
                           "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'fila_presa'"))
                       .rows[0][0]
                       .toInt() == 0;
        },
        10000));
    EXPECT_EQ(logs().size(), size_t(devidos() == 0 ? 1 : 0));
}

// Through an outage the attempts are a pause apart, the pause doubling up to the longest even
// where that is longer than the worker's interval: the worker wakes to report, and sends written
// meanwhile are due at once, but neither makes an attempt before the pause is over.
TEST_F(FilaTest, ThroughAnOutageAttemptsAreAPauseApartThoughTheWorkerWakesMoreOften) {
    for (int i = 0; i < 30; ++i)
        enfileira(100 + i, corpo(i));
    sim_.pausar();
    TrabalhadorFila::Configuracao c;
    c.remetente = configuracao(50, 200);
    c.intervaloMs = 20;
    QElapsedTimer relogio;
    relogio.start();
    {
        TrabalhadorFila trabalhador(abridor(), c);
        QThread::msleep(1500);
    }
    const qint64 ms = relogio.elapsed();
    // The n-th attempt starts no sooner than the n - 1 pauses before it (50, 100, 200, 200 ...).
    int permitidas = 1;
    for (qint64 pausa = 50, soma = 50; soma <= ms; pausa = std::min<qint64>(2 * pausa, 200), soma += pausa)
        ++permitidas;
    const int feitas =
        connection_.execute(QStringLiteral("SELECT sum(tentativas) FROM korva_mat.integracao_fila"))
            .rows[0][0]
            .toInt();
    EXPECT_GE(feitas, 2);
    EXPECT_LE(feitas, permitidas) << "em " << ms << " ms";
    EXPECT_EQ(logs().size(), size_t(feitas));
}

// The sender reports what is owed after each pass.
TEST_F(FilaTest, TheWorkerReportsWhatIsOwedAndForHowLong) {
    sim_.pausar();
    enfileira(12, corpo(12));
    std::atomic<int> atrasados{-1};
    TrabalhadorFila::Configuracao c;
    c.remetente = configuracao(10, 40);
    c.intervaloMs = 50;
    c.atrasoMs = 200;
    TrabalhadorFila trabalhador(abridor(), c, [&](const SituacaoFila& s) { atrasados = s.atrasados; });
    EXPECT_TRUE(ate([&] { return atrasados.load() == 1; }, 5000));
    sim_.retomar();
    EXPECT_TRUE(ate([&] { return atrasados.load() == 0 && devidos() == 0; }, 5000));
}

}  // namespace
}  // namespace korva::traceability::test
