// The traceability service misbehaving while the line runs: badges keep coming while the
// simulator is down, refuses with each error body the client reads, answers past the time-out,
// drops the connection mid-answer, answers garbage or drips its answer one byte at a time. For
// each: every half read is recorded and printed, nothing is shown to the operator, the sends wait
// in the queue (the screen never waits for them: the time from the badge and F9 to a screen ready
// for the next badge is the station's own work), each attempt leaves its log row, and once the
// service is well again every send arrives once, in order. The grading query is asked while
// reading: there the time is bounded by its caps times its attempts. The caps are short ones set
// in korva.conf, so that the cases need not sit out a real line's seconds; the clients' own caps
// are timed in tests/traceability/PrazoTest.cpp.
//
// The measured times are printed ("[ma-comportada] ...") for docs/traceability.md.

#include "GravacaoFixture.h"

#include "Simulador.h"
#include "forms/DBEdit.h"
#include "station/dados/DadosEstacao.h"
#include "traceability/ClientesHttp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

namespace korva::station::test {
namespace {

using ecotrace_sim::Roteiro;
using traceability::PrazosHttp;

const std::string kClassificacao = "/Ecotrace/EnviaClassificacaoAbate";
const std::string kGraduacao = "/api/v1/carcass-grading/sequential";
constexpr int kRecursoClassificacao = 2;
constexpr int kRecursoGraduacao = 9;

// Scripts stay for the whole test.
constexpr int kSempre = 1000;
// Room for the station's own work (the recording, the labels) on a busy machine.
constexpr qint64 kFolgaMs = 8000;
// The caps of one attempt: to connect, in silence, in all ([rastreabilidade] of korva.conf).
constexpr PrazosHttp kPrazosClassico{300, 300, 900};
constexpr PrazosHttp kPrazosGraduacao{300, 600, 600};

// A half read: its badge, band and sequence; the sides its recording sends.
struct Metade {
    const char* cracha;
    const char* banda;
    int sequencia;
    int lados;
};
const Metade kMetades[] = {{"0111", "B", 11, 2}, {"0112", "A", 12, 1}};

struct Falha {
    const char* nome;
    Roteiro roteiro;       // for the misbehaving path
    bool fora;             // the service is not listening at all
    int tentativas;        // log rows per side (three for a failure, one for an answer logged as is)
    const char* mensagem;  // the logged message of each row (nullptr: libcurl's own text)
    int capMs;             // what one attempt may wait on the misbehaving request
};

void PrintTo(const Falha& f, std::ostream* os) {
    *os << f.nome;
}

Roteiro comCorpo(int status, const char* corpo, const char* tipo = "application/json") {
    return Roteiro::erro(status, corpo, tipo);
}

class MaComportadaTest : public GravacaoTest {
  protected:
    void SetUp() override {
        GravacaoTest::SetUp();
        // The queue's sender pauses briefly after failures; the grading API is never left alone
        // here (its pause has a test of its own).
        escreverConf(
            QStringLiteral("[rastreabilidade]\nconexao_ms = %1\nleitura_ms = %2\ntotal_ms = %3\n"
                           "graduacao_conexao_ms = %4\ngraduacao_leitura_ms = %5\ngraduacao_total_ms = %6\n"
                           "fila_primeira_pausa_ms = 50\nfila_maior_pausa_ms = 400\nfila_intervalo_ms = 200\n"
                           "graduacao_falhas = 1000\n")
                .arg(kPrazosClassico.conexaoMs)
                .arg(kPrazosClassico.leituraMs)
                .arg(kPrazosClassico.totalMs)
                .arg(kPrazosGraduacao.conexaoMs)
                .arg(kPrazosGraduacao.leituraMs)
                .arg(kPrazosGraduacao.totalMs)
                .toUtf8());
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
        sim_.iniciar();
        const QString base = QString::fromStdString(sim_.urlBase());
        connection_.execute(QStringLiteral("UPDATE korva_mat.integracao_api SET url = :URL"),
                            {{QStringLiteral("URL"), base}});
        connection_.execute(
            QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = :URL || "
                           "'/Ecotrace/' || nome_recurso WHERE id_integracao_api = 1"),
            {{QStringLiteral("URL"), base}});
    }
    void TearDown() override {
        GravacaoTest::TearDown();
        sim_.parar();
    }

    // Reads the half and presses F9; the time until the screen is ready for the next badge.
    qint64 gravarMedindo(TF_ClassificacaoFinal& t, const Metade& m) {
        // Each print opens the port afresh (a file port starts over): the label of this half is
        // what the file holds afterwards.
        QFile::remove(impressora(1));
        QElapsedTimer relogio;
        relogio.start();
        gravar(t, codigo(QLatin1String(m.cracha), 0, QLatin1String(m.banda)));
        EXPECT_TRUE(esperar([&] {
            return t.EditCracha->text().isEmpty() &&
                   t.dados().cds_Registro.state() != data::DataSetState::Edit;
        }));
        const qint64 tempo = relogio.elapsed();
        EXPECT_GT(QFileInfo(impressora(1)).size(), 0) << m.cracha << m.banda << ": sem etiqueta na LPT1";
        return tempo;
    }

    // Records every half while the path fails as the case says (the whole service down, or the
    // path scripted); the time of each. Nothing may reach the operator, and every half must be
    // recorded and printed all the same.
    // When given, what must have happened before the service is well again.
    QList<qint64> gravarComFalha(const std::string& caminho, const Falha& caso,
                                 const std::function<bool()>& antesDeVoltar = {}) {
        TF_ClassificacaoFinal& t = abrir();
        if (caso.fora)
            sim_.pausar();
        else
            sim_.programa(caminho, caso.roteiro, kSempre);
        QList<qint64> tempos;
        for (const Metade& m : kMetades)
            tempos << gravarMedindo(t, m);
        if (antesDeVoltar) {
            EXPECT_TRUE(esperar(antesDeVoltar, 20000));
        }
        sim_.retomar();
        sim_.limpaRoteiros();
        EXPECT_EQ(mensagens(), QStringList()) << "a falha do serviço chegou ao operador";
        conferirGravadasEImpressas();
        return tempos;
    }

    // Every half recorded and registered as printed (gravarMedindo saw its label reach LPT1).
    void conferirGravadasEImpressas() {
        for (const Metade& m : kMetades) {
            SCOPED_TRACE(m.cracha);
            const bool a = QLatin1String(m.banda) == QLatin1String("A");
            EXPECT_EQ(registro(m.sequencia, a ? "classificado" : "classificado_banda_b").toInt(), 1);
            EXPECT_EQ(registro(m.sequencia, "imprimiu").toInt(), 1);
        }
    }

    // Log rows of a resource per identifier: (identifier, rows) in the order first logged.
    QList<QPair<QString, int>> tentativasPorEnvio(int recurso) {
        const data::ResultSet r =
            connection_.execute(QStringLiteral("SELECT identificador, count(*) FROM korva_mat.integracao_log "
                                               " WHERE id_integracao_recurso = :R GROUP BY identificador "
                                               " ORDER BY min(id_integracao_log)"),
                                {{QStringLiteral("R"), recurso}});
        QList<QPair<QString, int>> l;
        for (const auto& linha : r.rows)
            l.append({linha[0].toString(), linha[1].toInt()});
        return l;
    }
    // Sends still owed.
    int devidos() {
        return scalar("SELECT count(*) FROM korva_mat.integracao_fila WHERE entregue_em IS NULL").toInt();
    }
    // The identifiers of the sends delivered, in the order they were delivered.
    QStringList entreguesEmOrdem() {
        QStringList l;
        for (const auto& linha :
             connection_
                 .execute(QStringLiteral("SELECT identificador FROM korva_mat.integracao_fila "
                                         " WHERE entregue_em IS NOT NULL ORDER BY entregue_em"))
                 .rows)
            l << linha[0].toString();
        return l;
    }
    // A column (or expression) of each log row of a resource, in order.
    QStringList colunaLog(int recurso, const char* coluna) {
        const data::ResultSet r =
            connection_.execute(QStringLiteral("SELECT %1 FROM korva_mat.integracao_log "
                                               " WHERE id_integracao_recurso = :R ORDER BY id_integracao_log")
                                    .arg(QLatin1String(coluna)),
                                {{QStringLiteral("R"), recurso}});
        QStringList l;
        for (const auto& linha : r.rows)
            l << linha[0].toString();
        return l;
    }
    // "situacao / identificador" of each log row of a resource, in order; and their messages.
    QStringList situacoesLog(int recurso) { return colunaLog(recurso, "situacao || ' / ' || identificador"); }
    QStringList mensagensLog(int recurso) { return colunaLog(recurso, "mensagem_retorno"); }

    ecotrace_sim::Simulador sim_;
};

// ---- the classification sends after each recording

class EnvioMaComportadoTest : public MaComportadaTest, public ::testing::WithParamInterface<Falha> {};

TEST_P(EnvioMaComportadoTest, EveryHalfIsRecordedAndPrintedAndEverySendArrivesOnceTheServiceIsWell) {
    const Falha& caso = GetParam();
    const QString lado111 = QStringLiteral("Lote 5281-1 - Sequêncial 11 - Banda 1");
    const QString lado112 = QStringLiteral("Lote 5281-1 - Sequêncial 11 - Banda 2");
    const QString lado121 = QStringLiteral("Lote 5281-1 - Sequêncial 12 - Banda 1");
    // While the service misbehaves, the sender has tried (a failure leaves the send owed; an
    // answer that is not JSON is an answer, and delivers it).
    const QList<qint64> tempos =
        gravarComFalha(kClassificacao, caso, [&] { return contar("korva_mat.integracao_log") > 0; });
    const auto durante = tentativasPorEnvio(kRecursoClassificacao);
    ASSERT_FALSE(durante.isEmpty());
    EXPECT_EQ(durante.first().first, lado111) << "the oldest send goes first";

    // The service well again: everything owed arrives, each side delivered exactly once.
    ASSERT_TRUE(esperar([&] { return devidos() == 0; }, 20000)) << devidos() << " envios ainda devidos";
    EXPECT_EQ(contar("korva_mat.integracao_fila"), 3);
    // Each half's sides in order (halves may pass each other: one waits its pause after a failure
    // while another, never tried, is due).
    QStringList entregues = entreguesEmOrdem();
    EXPECT_LT(entregues.indexOf(lado111), entregues.indexOf(lado112));
    entregues.sort();
    EXPECT_EQ(entregues, QStringList({lado111, lado112, lado121}));
    // Every attempt has its log row: the failures with the failure's text, then one row of the
    // answer per side.
    const QStringList situacoes = situacoesLog(kRecursoClassificacao);
    EXPECT_EQ(situacoes.filter(QStringLiteral("Executada")).size(), caso.tentativas == 1 ? 0 : 3)
        << situacoes.join(" | ").toStdString();
    const QStringList mensagens = mensagensLog(kRecursoClassificacao);
    for (int i = 0; i < mensagens.size(); ++i) {
        if (situacoes[i].startsWith(QLatin1String("Executada")))
            continue;
        if (caso.mensagem)
            EXPECT_EQ(mensagens[i], QString::fromUtf8(caso.mensagem));
        else
            EXPECT_FALSE(mensagens[i].isEmpty() || mensagens[i].contains(QLatin1String("Socket Error")))
                << mensagens[i].toStdString();
    }
    // Nothing of the service is in the screen's time: the station's own work, whatever it does.
    for (int i = 0; i < tempos.size(); ++i) {
        EXPECT_LE(tempos[i], kFolgaMs) << kMetades[i].cracha << kMetades[i].banda;
        std::printf("[ma-comportada] envio %-16s crachá %s%s (%d lado%s): %6lld ms\n", caso.nome,
                    kMetades[i].cracha, kMetades[i].banda, kMetades[i].lados,
                    kMetades[i].lados > 1 ? "s" : "", static_cast<long long>(tempos[i]));
    }
}

const char kHtml[] = "<html><body><h1>Servi\xC3\xA7o indispon\xC3\xADvel</h1></body></html>";

INSTANTIATE_TEST_SUITE_P(
    Falhas, EnvioMaComportadoTest,
    ::testing::Values(
        Falha{"Fora", {}, true, 3, "Autenticação falhou: Socket Error - Servidor não Localizado", 0},
        Falha{"Recusa500Error", comCorpo(500, R"({"error":"Falha interna"})"), false, 3, "Falha interna", 0},
        Falha{"Recusa500Message", comCorpo(500, R"({"message":"Em manutenção"})"), false, 3, "Em manutenção",
              0},
        Falha{"Recusa500Code", comCorpo(500, R"({"code":"E42"})"), false, 3, "E42", 0},
        Falha{"Recusa500Texto", comCorpo(500, "Internal Server Error", "text/plain"), false, 3,
              "Internal Server Error", 0},
        Falha{"Recusa500Vazia", comCorpo(500, ""), false, 3, "", 0},
        Falha{"Recusa500SuccessFalse", comCorpo(500, R"({"success":false,"msg":"Recusado"})"), false, 3,
              R"({"success":false,"msg":"Recusado"})", 0},
        Falha{"Lenta", Roteiro::lento(1500), false, 3, "Read timed out.", kPrazosClassico.leituraMs},
        Falha{"FechaNoMeio", Roteiro::fechar(), false, 3, nullptr, 0},
        // 200 with a page that is not JSON: an answer, logged once as a failure.
        Falha{"Lixo", Roteiro::naoJson(), false, 1, kHtml, 0},
        // One byte every 0.1 s: the read time-out never fires, the total does.
        Falha{"Gotejando", Roteiro::gotejar(100), false, 3, "Read timed out.", kPrazosClassico.totalMs}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// ---- the grading query after each load

class GraduacaoMaComportadaTest : public MaComportadaTest, public ::testing::WithParamInterface<Falha> {};

// No answer from the grading API chooses the default quality without a word; the reading goes
// on and is recorded with it.
TEST_P(GraduacaoMaComportadaTest, EveryHalfIsRecordedWithTheDefaultQualityAndTheQueryTriesThreeTimes) {
    const Falha& caso = GetParam();
    exec("UPDATE korva_pec.parametros SET utiliza_class_auto_carcaca = 2, id_qualidade_carcaca_ia = 5");
    const QList<qint64> tempos = gravarComFalha(kGraduacao, caso);
    EXPECT_EQ(registro(11, "id_qualidade_b").toInt(), 5);
    EXPECT_EQ(registro(12, "id_qualidade").toInt(), 5);

    const auto consultas = tentativasPorEnvio(kRecursoGraduacao);
    ASSERT_EQ(consultas.size(), 2);
    for (const auto& [identificador, linhas] : consultas)
        EXPECT_EQ(linhas, caso.tentativas) << identificador.toStdString();
    EXPECT_LE(sim_.requisicoes(kGraduacao).size(), 2u * 3u);
    for (const QString& m : mensagensLog(kRecursoGraduacao)) {
        if (caso.mensagem)
            EXPECT_EQ(m, QString::fromUtf8(caso.mensagem));
        else
            EXPECT_FALSE(m.isEmpty()) << m.toStdString();
    }

    for (int i = 0; i < tempos.size(); ++i) {
        // One query per reading; when the whole service is down the sends fail at once as well.
        const qint64 limite = qint64(caso.tentativas) * caso.capMs + kFolgaMs;
        EXPECT_LE(tempos[i], limite) << kMetades[i].cracha << kMetades[i].banda;
        std::printf("[ma-comportada] graduação %-12s crachá %s%s: %6lld ms\n", caso.nome, kMetades[i].cracha,
                    kMetades[i].banda, static_cast<long long>(tempos[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, GraduacaoMaComportadaTest,
    ::testing::Values(
        // The grading client reports the transport's own text.
        Falha{"Fora", {}, true, 3, nullptr, 0},
        Falha{"Recusa500", comCorpo(500, R"({"message":"Em manutenção"})"), false, 3,
              "O Serviço (api/v1/carcass-grading/sequential) falhou. Código: 500 Mensagem: Em manutenção", 0},
        // Past both the silence and the total.
        Falha{"Lenta", Roteiro::lento(1500), false, 3, "Read timed out.", kPrazosGraduacao.totalMs},
        Falha{"FechaNoMeio", Roteiro::fechar(), false, 3, nullptr, 0},
        Falha{"Gotejando", Roteiro::gotejar(100), false, 3, "Read timed out.", kPrazosGraduacao.totalMs}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// ---- the grading API left alone after failures

// A hanging grading API: the first two readings wait for its caps (three attempts each), then it
// is left alone for the pause (each reading takes the default quality at once, the operator is
// told once), and after the pause it is asked again and its grade chosen.
TEST_F(MaComportadaTest, AHangingGradingApiIsLeftAloneForAWhileAfterTwoReadings) {
    escreverConf(QStringLiteral("[rastreabilidade]\ngraduacao_conexao_ms = %1\ngraduacao_leitura_ms = %2\n"
                                "graduacao_total_ms = %3\ngraduacao_falhas = 2\ngraduacao_pausa_ms = 2000\n")
                     .arg(kPrazosGraduacao.conexaoMs)
                     .arg(kPrazosGraduacao.leituraMs)
                     .arg(kPrazosGraduacao.totalMs)
                     .toUtf8());
    exec("UPDATE korva_pec.parametros SET utiliza_class_auto_carcaca = 2, id_qualidade_carcaca_ia = 5");
    TF_ClassificacaoFinal& t = abrir();
    sim_.programa(kGraduacao, Roteiro::lento(1500), kSempre);
    const QString suspensa = QStringLiteral(
        "Atenção! A Api de Classificação Automatizada não responde. Será usada a qualidade padrão nos "
        "próximos 2 segundos.");
    auto lerMedindo = [&](const char* cracha, const char* banda) {
        QElapsedTimer relogio;
        relogio.start();
        ler(t, codigo(QLatin1String(cracha), 0, QLatin1String(banda)));
        const qint64 tempo = relogio.elapsed();
        EXPECT_EQ(t.DBEditQualidade->text(), QStringLiteral("EXCESSIVA")) << cracha << banda;
        std::printf("[ma-comportada] graduação suspensa crachá %s%s: %6lld ms\n", cracha, banda,
                    static_cast<long long>(tempo));
        return tempo;
    };
    lerMedindo("0112", "A");
    EXPECT_EQ(sim_.requisicoes(kGraduacao).size(), 3u);
    EXPECT_EQ(mensagens(), QStringList());
    lerMedindo("0111", "B");
    EXPECT_EQ(sim_.requisicoes(kGraduacao).size(), 6u);
    EXPECT_EQ(mensagens(), QStringList({suspensa}));
    // Left alone: not asked, and no word more (the first of these readings may still have the
    // word on screen: the box closes by itself).
    for (int i = 0; i < 3; ++i) {
        const qint64 tempo = lerMedindo(i % 2 ? "0111" : "0112", i % 2 ? "B" : "A");
        if (i > 0) {
            EXPECT_LT(tempo, kPrazosGraduacao.totalMs) << "a reading waited for the API it leaves alone";
        }
    }
    EXPECT_EQ(sim_.requisicoes(kGraduacao).size(), 6u);
    EXPECT_EQ(mensagens(), QStringList({suspensa}));

    // After the pause, well again: asked, and its grade chosen (sequence 112, side 1: 40, UNIFORME).
    sim_.limpaRoteiros();
    QTest::qWait(2100);
    ler(t, codigo("0112", 0, "A"));
    EXPECT_EQ(sim_.requisicoes(kGraduacao).size(), 7u);
    EXPECT_EQ(t.DBEditQualidade->text(), QStringLiteral("UNIFORME"));
    EXPECT_EQ(mensagens(), QStringList({suspensa}));
}

}  // namespace
}  // namespace korva::station::test
