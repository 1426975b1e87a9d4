// The traceability service misbehaving while the line runs: badges keep coming while the
// simulator is down, refuses with each error body the client reads, answers past the time-out,
// drops the connection mid-answer, answers garbage or drips its answer one byte at a time. For
// each: every half read is recorded and printed, nothing is shown to the operator, each send is
// tried at most three times, and the time from the badge and F9 to a screen ready for the next
// badge stays within what the clients' caps allow (the caps times the attempts, plus a wide
// margin: the dripped answers alone would take minutes uncut). The caps are short ones set in
// korva.conf, so that the cases need not sit out a real line's seconds; the clients' own caps
// are timed in tests/traceability/PrazoTest.cpp.
//
// The measured times are printed ("[ma-comportada] ...") for docs/traceability.md.

#include "GravacaoFixture.h"

#include "Simulador.h"
#include "station/dados/DadosEstacao.h"
#include "traceability/ClientesHttp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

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
        escreverConf(
            QStringLiteral("[rastreabilidade]\nconexao_ms = %1\nleitura_ms = %2\ntotal_ms = %3\n"
                           "graduacao_conexao_ms = %4\ngraduacao_leitura_ms = %5\ngraduacao_total_ms = %6\n")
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
    QList<qint64> gravarComFalha(const std::string& caminho, const Falha& caso) {
        TF_ClassificacaoFinal& t = abrir();
        if (caso.fora)
            sim_.pausar();
        else
            sim_.programa(caminho, caso.roteiro, kSempre);
        QList<qint64> tempos;
        for (const Metade& m : kMetades)
            tempos << gravarMedindo(t, m);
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
    QStringList mensagensLog(int recurso) {
        const data::ResultSet r = connection_.execute(
            QStringLiteral("SELECT mensagem_retorno FROM korva_mat.integracao_log "
                           " WHERE id_integracao_recurso = :R ORDER BY id_integracao_log"),
            {{QStringLiteral("R"), recurso}});
        QStringList l;
        for (const auto& linha : r.rows)
            l << linha[0].toString();
        return l;
    }

    ecotrace_sim::Simulador sim_;
};

// ---- the classification sends after each recording

class EnvioMaComportadoTest : public MaComportadaTest, public ::testing::WithParamInterface<Falha> {};

TEST_P(EnvioMaComportadoTest, EveryHalfIsRecordedAndPrintedAndEachSendTriesAtMostThreeTimes) {
    const Falha& caso = GetParam();
    const QList<qint64> tempos = gravarComFalha(kClassificacao, caso);

    // Each side sent: its own log rows, three at most.
    const auto envios = tentativasPorEnvio(kRecursoClassificacao);
    const QList<QPair<QString, int>> esperados = {
        {QStringLiteral("Lote 5281-1 - Sequêncial 11 - Banda 1"), caso.tentativas},
        {QStringLiteral("Lote 5281-1 - Sequêncial 11 - Banda 2"), caso.tentativas},
        {QStringLiteral("Lote 5281-1 - Sequêncial 12 - Banda 1"), caso.tentativas}};
    EXPECT_EQ(envios, esperados);
    EXPECT_LE(sim_.requisicoes(kClassificacao).size(), 3u * 3u);
    for (const QString& m : mensagensLog(kRecursoClassificacao)) {
        if (caso.mensagem)
            EXPECT_EQ(m, QString::fromUtf8(caso.mensagem));
        else
            EXPECT_FALSE(m.isEmpty() || m.contains(QLatin1String("Socket Error"))) << m.toStdString();
    }

    // Busy time per reading: the sides times the attempts times what one attempt may wait.
    for (int i = 0; i < tempos.size(); ++i) {
        const qint64 limite = qint64(kMetades[i].lados) * caso.tentativas * caso.capMs + kFolgaMs;
        EXPECT_LE(tempos[i], limite) << kMetades[i].cracha << kMetades[i].banda;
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

}  // namespace
}  // namespace korva::station::test
