// The station's calls to the traceability service, against the loopback simulator: the bodies a
// recording owes per band and on a DIF terminal, the rescue weight in mode 2, which the queue's
// sender delivers; a service that is not registered, unreachable or missing a resource; a queue
// that cannot be written; and the quality the grading API chooses when a badge is read.
#include "GravacaoFixture.h"

#include "Simulador.h"
#include "forms/DBEdit.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace korva::station::test {
namespace {

const std::string kClassificacao = "/Ecotrace/EnviaClassificacaoAbate";
const std::string kPesoResgate = "/Ecotrace/AtualizaPesoResgate";
const std::string kGraduacao = "/api/v1/carcass-grading/sequential";

class RastreabilidadeTest : public GravacaoTest {
  protected:
    // Band order is not what these tests look at: any band may be read first. The registry
    // points at the simulator.
    void SetUp() override {
        GravacaoTest::SetUp();
        // The queue's sender pauses briefly after a failure.
        escreverConf(
            "[rastreabilidade]\nfila_primeira_pausa_ms = 50\nfila_maior_pausa_ms = 400\n"
            "fila_intervalo_ms = 200\n");
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
        // The labels go to a file.
        const QString ini = dir_.filePath(QStringLiteral("portas.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LPT1=" + QFile::encodeName(dir_.filePath(QStringLiteral("lpt1"))) + "\n");
        f.close();
        qputenv("KORVA_PORTAS", QFile::encodeName(ini));
        sim_.iniciar();
        apontarRegistro();
    }
    void TearDown() override {
        GravacaoTest::TearDown();
        sim_.parar();
    }
    // The registry points at the simulator.
    void apontarRegistro() {
        const QString base = QString::fromStdString(sim_.urlBase());
        connection_.execute(QStringLiteral("UPDATE korva_mat.integracao_api SET url = :URL"),
                            {{QStringLiteral("URL"), base}});
        connection_.execute(
            QStringLiteral("UPDATE korva_mat.integracao_recurso SET stored_procedure = :URL || "
                           "'/Ecotrace/' || nome_recurso WHERE id_integracao_api = 1"),
            {{QStringLiteral("URL"), base}});
    }

    QStringList corpos(const std::string& caminho) const {
        QStringList l;
        for (const auto& r : sim_.requisicoes(caminho))
            l << QString::fromStdString(r.corpo);
        return l;
    }
    QStringList consultas(const std::string& caminho) const {
        QStringList l;
        for (const auto& r : sim_.requisicoes(caminho))
            l << QString::fromStdString(r.consulta);
        return l;
    }
    // Log rows of a resource: (situacao, identificador) per row, in order.
    QStringList logs(int idRecurso) {
        return scalar(QStringLiteral("SELECT string_agg(situacao || ' / ' || identificador, '|' ORDER BY "
                                     "id_integracao_log) FROM korva_mat.integracao_log WHERE "
                                     "id_integracao_recurso = %1")
                          .arg(idRecurso))
            .toString()
            .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    }
    QString hoje() { return scalar("SELECT to_char(current_date, 'YYYY-MM-DD')").toString(); }

    // Sends owed, and written at all.
    int devidos() {
        return scalar("SELECT count(*) FROM korva_mat.integracao_fila WHERE entregue_em IS NULL").toInt();
    }
    // Waits until the queue's sender has delivered every send the recordings owe.
    bool entregue() {
        return esperar([&] { return contar("korva_mat.integracao_fila") > 0 && devidos() == 0; }, 15000);
    }
    // Waits until the sender has tried the oldest owed send, and answers its last failure.
    QString falhaDoDevido() {
        esperar(
            [&] {
                return scalar(
                           "SELECT count(*) FROM korva_mat.integracao_fila WHERE entregue_em IS NULL "
                           "AND tentativas > 0")
                           .toInt() > 0;
            },
            15000);
        return scalar(
                   "SELECT ultimo_erro FROM korva_mat.integracao_fila WHERE entregue_em IS NULL "
                   "ORDER BY id_integracao_fila LIMIT 1")
            .toString();
    }

    // The body of one side of a record of today's lot 3187 (order 5281, lot sequence 1, 22 head,
    // the first classified sequence 1; property without CNPJ, so the owner's CPF), with the
    // classification the record holds now.
    QString corpoClassificacao(int sequencia, int lado, int contusao, bool dif,
                               const QString& peso = "0.00") {
        auto coluna = [&](const char* expressao) {
            return registro(sequencia, QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(expressao)))
                .toString();
        };
        const QString mercado = lado == 1
                                    ? coluna("procedencia_classfinal")
                                    : coluna("COALESCE(procedencia_classfinal_b, procedencia_classfinal)");
        const QString genero = registro(sequencia, "id_especie").toInt() == 2 ? "MI" : "MC";
        const QString seq4 = QString::number(sequencia).rightJustified(4, QLatin1Char('0'));
        return QStringLiteral(
                   "{\"in_id_acabamento\":%1,\"in_id_conformacao\":%2,\"in_flag_contusao\":%3,"
                   "\"in_dt_abate\":\"%4\",\"in_id_destino_abate\":%5,\"in_id_destino_mercado\":%6,"
                   "\"in_st_genero_animal\":\"%7\",\"in_st_forn_cpf_cnpj\":\"318.204.657-80\","
                   "\"in_nr_escala_abate\":1,\"in_id_empresa_abate\":\"1\",\"in_st_forn_ie\":\"13.487.215-"
                   "0\","
                   "\"in_id_status_integracao\":0,\"in_nr_banda\":%8,\"in_id_maturidade\":%9,"
                   "\"in_nr_lote_abate\":\"5281-1\",\"in_id_raca\":%10,\"in_nr_sequencial\":%11,"
                   "\"in_nr_sequencial_final\":22,\"in_st_sisbov\":\"1055104312%12%13\","
                   "\"in_st_chip\":\"982000%14\",\"in_peso\":\"%15\",\"in_dif\":\"%16\","
                   "\"in_cod_barra_ind\":\"R%17\"}")
            .arg(coluna("id_qualidade"), coluna("id_tipificacao_carcaca"), QString::number(contusao), hoje(),
                 coluna("id_tipificacao"), mercado, genero, QString::number(lado), coluna("id_idade"))
            .arg(coluna("id_raca"), QString::number(sequencia), seq4, QString::number(sequencia % 10),
                 QString::number(412733100 + sequencia).rightJustified(9, QLatin1Char('0')),
                 dif ? QStringLiteral("-1.00") : peso, dif ? QStringLiteral("S") : QStringLiteral("N"),
                 QString::number(sequencia).rightJustified(13, QLatin1Char('0')));
    }

    ecotrace_sim::Simulador sim_;
};

// ---- the sends after a recording

struct EnvioBanda {
    const char* nome;
    const char* cracha;
    const char* banda;  // the label's band letter ("" reads the whole carcass)
    int sequencia;
    QStringList notas;                       // occurrence bands noted before F9
    std::vector<std::pair<int, int>> lados;  // side and its bruise flag, in the order sent
};

class EnvioBandaTest : public RastreabilidadeTest, public ::testing::WithParamInterface<EnvioBanda> {};

TEST_P(EnvioBandaTest, SendsTheSidesOfTheBandWithTheirExactBodies) {
    const EnvioBanda& caso = GetParam();
    if (QLatin1String(caso.banda).isEmpty())
        exec("UPDATE korva_pec.parametros SET utiliza_desclassificacao_banda = 0");
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo(QLatin1String(caso.cracha), 0, QLatin1String(caso.banda)));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
        << mensagens().join(" | ").toStdString();
    for (const QString& banda : caso.notas) {
        t.contexto().estado.banda = banda;
        t.btnAdicionarOcorrencia->click();
    }
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    ASSERT_TRUE(registro(caso.sequencia, "classificado").toInt() == 1);
    ASSERT_TRUE(entregue()) << devidos() << " envios devidos";

    QStringList esperados;
    QStringList identificadores;
    for (const auto& [lado, contusao] : caso.lados) {
        esperados << corpoClassificacao(caso.sequencia, lado, contusao, false);
        identificadores << QStringLiteral("Executada / Lote 5281-1 - Sequêncial %1 - Banda %2")
                               .arg(caso.sequencia)
                               .arg(lado);
    }
    EXPECT_EQ(corpos(kClassificacao), esperados);
    EXPECT_EQ(logs(2), identificadores);
    // Not a DIF terminal in mode 2: no rescue weight.
    EXPECT_TRUE(corpos(kPesoResgate).isEmpty());
    // Every request carried a token of its own.
    for (const auto& r : sim_.requisicoes(kClassificacao))
        EXPECT_FALSE(r.cabecalho("x-access-token").empty());
    EXPECT_TRUE(t.EditCracha->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Bandas, EnvioBandaTest,
                         ::testing::Values(
                             // Band B sends side 1 first, then side 2.
                             EnvioBanda{"BandaB", "0111", "B", 11, {}, {{1, 0}, {2, 0}}},
                             EnvioBanda{"BandaA", "0112", "A", 12, {}, {{1, 0}}},
                             EnvioBanda{"BandaAComNota", "0112", "A", 12, {"B"}, {{1, 1}}},
                             EnvioBanda{"CarcacaInteira", "0112", "", 12, {}, {{1, 0}, {2, 0}}},
                             EnvioBanda{"CarcacaInteiraNotaAB", "0112", "", 12, {"AB"}, {{1, 1}, {2, 1}}},
                             EnvioBanda{"CarcacaInteiraNotaB", "0112", "", 12, {"B"}, {{1, 0}, {2, 1}}}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// On a DIF terminal in mode 2: the bodies say DIF with weight -1, and the rescue weight goes once,
// with side 1's weight, after the classification of both sides.
TEST_F(RastreabilidadeTest, DifTerminalInMode2SendsDifBodiesAndTheRescueWeightOnce) {
    exec("UPDATE korva_pcp.parametro_balanca SET terminal_dif = 1 WHERE estacao = 'ESTACAOTESTE'");
    exec("UPDATE korva_pec.parametros SET modo_classificacao_final = 2");
    // The DIF terminal weighed the carcass itself.
    exec(
        "INSERT INTO korva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, nome_terminal, "
        "local_pesagem_dif, peso1, peso2) VALUES (90, 1, 'ESTACAOTESTE', 'A', 150.250, 149.750)");
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    ASSERT_EQ(registro(11, "classificado_dif_banda_b").toInt(), 1);
    ASSERT_EQ(registro(11, "id_carcaca_pesagem").toInt(), 90);
    ASSERT_TRUE(entregue()) << devidos() << " envios devidos";

    EXPECT_EQ(corpos(kClassificacao),
              QStringList({corpoClassificacao(11, 1, 0, true), corpoClassificacao(11, 2, 0, true)}));
    EXPECT_EQ(corpos(kPesoResgate),
              QStringList({QStringLiteral("{\"in_dt_abate\":\"%1\",\"in_nr_sequencial\":11,\"in_nr_banda\":1,"
                                          "\"in_peso\":\"150.25\",\"in_nr_lote_abate\":\"5281-1\"}")
                               .arg(hoje())}));
    EXPECT_EQ(logs(4), QStringList({QStringLiteral("Executada / Lote 3187 - Banda 1 e 2 - Sequência 11")}));
    // The classification goes before the rescue weight.
    const auto todas = sim_.requisicoes();
    std::vector<std::string> ordem;
    for (const auto& r : todas)
        if (r.caminho == kClassificacao || r.caminho == kPesoResgate)
            ordem.push_back(r.caminho);
    EXPECT_EQ(ordem, (std::vector<std::string>{kClassificacao, kClassificacao, kPesoResgate}));
}

// The service counts as registered when the screen is shown: a rename before the show owes
// nothing (and logs nothing); after it, the sends are owed and the sender keeps the registry's
// answer (a missing resource) as their last failure; the operator sees nothing.
struct Registro {
    const char* nome;
    bool renomeiaAntes;
    const char* falha;  // the owed send's last failure; nullptr: nothing owed
};

class RegistroTest : public RastreabilidadeTest, public ::testing::WithParamInterface<Registro> {};

TEST_P(RegistroTest, TheRegistrationIsReadWhenTheScreenIsShown) {
    const char* renomeia =
        "UPDATE korva_mat.integracao_api SET nome = 'ECOTRACE ANTIGO' WHERE id_integracao_api = 1";
    if (GetParam().renomeiaAntes)
        exec(renomeia);
    TF_ClassificacaoFinal& t = abrir();
    if (!GetParam().renomeiaAntes)
        exec(renomeia);
    gravar(t, codigo("0112", 0, "A"));
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    if (GetParam().falha) {
        EXPECT_EQ(falhaDoDevido(), QString::fromUtf8(GetParam().falha));
        EXPECT_EQ(devidos(), 1);
    } else {
        EXPECT_EQ(contar("korva_mat.integracao_fila"), 0);
    }
    EXPECT_TRUE(sim_.requisicoes(kClassificacao).empty());
    if (GetParam().renomeiaAntes) {
        EXPECT_TRUE(sim_.requisicoes().empty());
        EXPECT_EQ(contar("korva_mat.integracao_log"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registros, RegistroTest,
    ::testing::Values(Registro{"RenomeadoAntes", true, nullptr},
                      Registro{"RenomeadoDepois", false,
                               "EnviaClassificacaoAbate , Recurso não encontrado/não cadastrado"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// An unreachable service: nothing shown, the recording stands and the screen is ready for the next
// badge; the sends stay owed, the oldest tried (side 2 waits for side 1 of the same half), each
// attempt logged; once the service is back both arrive, in order.
TEST_F(RastreabilidadeTest, AnUnreachableServiceKeepsTheSendsOwedUntilItIsBack) {
    TF_ClassificacaoFinal& t = abrir();
    sim_.pausar();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(11, "classificado_banda_b").toInt(), 1);
    EXPECT_TRUE(t.EditCracha->text().isEmpty());
    EXPECT_EQ(falhaDoDevido(), QStringLiteral("Autenticação falhou: Socket Error - Servidor não Localizado"));
    EXPECT_EQ(devidos(), 2);
    sim_.retomar();
    ASSERT_TRUE(entregue()) << devidos() << " envios devidos";

    const QString falha1 = QStringLiteral("Falha na Execução / Lote 5281-1 - Sequêncial 11 - Banda 1");
    const QString lado1 = QStringLiteral("Executada / Lote 5281-1 - Sequêncial 11 - Banda 1");
    const QString lado2 = QStringLiteral("Executada / Lote 5281-1 - Sequêncial 11 - Banda 2");
    const QStringList linhas = logs(2);
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas.mid(linhas.size() - 2), QStringList({lado1, lado2}));
    for (const QString& l : linhas.mid(0, linhas.size() - 2))
        EXPECT_EQ(l, falha1);
    EXPECT_EQ(corpos(kClassificacao),
              QStringList({corpoClassificacao(11, 1, 0, false), corpoClassificacao(11, 2, 0, false)}));
}

// The sender cannot do its work (a resource missing from the registry, a database error in its own
// reads): the classification stands, its labels are printed, the screen gets ready for the next
// badge and nothing reaches the operator; the send stays owed and goes once the registry is right.
struct FalhaEnvio {
    const char* nome;
    const char* preparo;   // run once the badge is read
    const char* conserto;  // puts the registry right again
    const char* falha;     // the owed send's last failure (nullptr: none written, the sender's own
                           // statements failed)
};

void PrintTo(const FalhaEnvio& c, std::ostream* os) {
    *os << c.nome;
}

class FalhaEnvioTest : public RastreabilidadeTest, public ::testing::WithParamInterface<FalhaEnvio> {};

TEST_P(FalhaEnvioTest, TheLabelsAndTheNextBadgeStillComeAndTheSendWaits) {
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0112", 0, "A"));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
        << mensagens().join(" | ").toStdString();
    exec(GetParam().preparo);
    t.B_Grava->click();
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
    QFile etiqueta(dir_.filePath(QStringLiteral("lpt1")));
    ASSERT_TRUE(etiqueta.open(QIODevice::ReadOnly));
    EXPECT_TRUE(etiqueta.readAll().contains("TRASEIRO"));
    EXPECT_TRUE(t.EditCracha->text().isEmpty());
    EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
    if (GetParam().falha)
        EXPECT_EQ(falhaDoDevido(), QString::fromUtf8(GetParam().falha));
    else
        QTest::qWait(500);  // a few passes of the sender
    EXPECT_EQ(devidos(), 1);
    EXPECT_TRUE(sim_.requisicoes(kClassificacao).empty());
    // "Crachá inexistente ou Já foi Lido": the next reading is a reading, not the same half again.
    mensagens_.clear();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_EQ(registro(11, "classificado_banda_b").toInt(), 1) << mensagens().join(" | ").toStdString();
    // The registry right again: everything owed goes once, each half's sides in order.
    if (GetParam().conserto)
        exec(GetParam().conserto);
    else
        apontarRegistro();
    ASSERT_TRUE(entregue()) << devidos() << " envios devidos";
    QStringList enviados = corpos(kClassificacao);
    const QString lado111 = corpoClassificacao(11, 1, 0, false);
    const QString lado112 = corpoClassificacao(11, 2, 0, false);
    EXPECT_LT(enviados.indexOf(lado111), enviados.indexOf(lado112));
    enviados.sort();
    QStringList esperados{corpoClassificacao(12, 1, 0, false), lado111, lado112};
    esperados.sort();
    EXPECT_EQ(enviados, esperados);
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhaEnvioTest,
    ::testing::Values(FalhaEnvio{"resource_missing",
                                 "UPDATE korva_mat.integracao_recurso SET stored_procedure = '  ' WHERE "
                                 "nome_recurso = 'EnviaClassificacaoAbate'",
                                 nullptr, "EnviaClassificacaoAbate , Recurso não encontrado/não cadastrado"},
                      FalhaEnvio{"database_error_in_its_reads",
                                 "ALTER TABLE korva_mat.integracao_api RENAME TO integracao_api_perdida",
                                 "ALTER TABLE korva_mat.integracao_api_perdida RENAME TO integracao_api",
                                 nullptr}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// Sends owed for longer than the warning's age show on the tool bar, the count of what is owed and
// the last failure as its tip; nothing while the service is well, and the lamp goes out once
// everything is delivered.
TEST_F(RastreabilidadeTest, SendsOwedForLongShowOnTheToolBarUntilTheyAreDelivered) {
    escreverConf(
        "[rastreabilidade]\nfila_primeira_pausa_ms = 50\nfila_maior_pausa_ms = 100\n"
        "fila_intervalo_ms = 100\nfila_aviso_ms = 300\n");
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0112", 0, "A"));
    ASSERT_TRUE(entregue());
    QTest::qWait(500);
    EXPECT_EQ(t.lblRastreabilidade->text(), QString());

    sim_.pausar();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(esperar([&] { return !t.lblRastreabilidade->text().isEmpty(); }));
    EXPECT_EQ(t.lblRastreabilidade->text(), QStringLiteral("Rastreabilidade: 2 envios pendentes"));
    EXPECT_EQ(t.lblRastreabilidade->toolTip(),
              QStringLiteral("Autenticação falhou: Socket Error - Servidor não Localizado"));
    sim_.retomar();
    ASSERT_TRUE(entregue());
    EXPECT_TRUE(esperar([&] { return t.lblRastreabilidade->text().isEmpty(); }));
}

// The status strip: the half recorded, its labels printed, its report owed while the service is
// down and sent once it is back; today's count of this screen.
TEST_F(RastreabilidadeTest, TheStripSaysTheHalfWasRecordedLabelledAndItsReportOwedThenSent) {
    TF_ClassificacaoFinal& t = abrir();
    EXPECT_EQ(t.lblContagem->text(), QStringLiteral("Hoje nesta estação: 0 meias"));
    sim_.pausar();
    gravar(t, codigo("0112", 0, "A"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    const QRegularExpression meia(QStringLiteral("^0112 A  \\d\\d:\\d\\d:\\d\\d  —  "));
    EXPECT_TRUE(meia.match(t.lblSituacao->text()).hasMatch()) << t.lblSituacao->text().toStdString();
    EXPECT_TRUE(t.lblSituacao->text().endsWith(
        QStringLiteral("Gravada · Etiquetas impressas · Rastreabilidade pendente")))
        << t.lblSituacao->text().toStdString();
    EXPECT_EQ(t.lblContagem->text(), QStringLiteral("Hoje nesta estação: 1 meias"));
    sim_.retomar();
    ASSERT_TRUE(entregue());
    EXPECT_TRUE(esperar([&] {
        return t.lblSituacao->text().endsWith(
            QStringLiteral("Gravada · Etiquetas impressas · Rastreabilidade enviada"));
    })) << t.lblSituacao->text().toStdString();
}

// The sends are written with the classification: when the queue cannot take them the recording
// is refused with the server's word and nothing of it stays (no classification without its
// sends), the screen keeps the half for another try.
TEST_F(RastreabilidadeTest, AQueueThatCannotBeWrittenRefusesTheRecording) {
    TF_ClassificacaoFinal& t = abrir();
    exec("REVOKE INSERT ON korva_mat.integracao_fila FROM korva_user");
    gravar(t, codigo("0112", 0, "A"));
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains(QLatin1String("integracao_fila")))
        << mensagens().first().toStdString();
    EXPECT_EQ(registro(12, "classificado").toInt(), 0);
    EXPECT_EQ(contar("korva_mat.integracao_fila"), 0);
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("lpt1"))));
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
    // Put right, the same half records and its send goes.
    exec("GRANT INSERT ON korva_mat.integracao_fila TO korva_user");
    mensagens_.clear();
    gravar(t, codigo("0112", 0, "A"));
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    ASSERT_TRUE(entregue()) << devidos() << " envios devidos";
    EXPECT_EQ(corpos(kClassificacao), QStringList({corpoClassificacao(12, 1, 0, false)}));
}

// The chosen grade is the quality recorded.
TEST_F(RastreabilidadeTest, TheGradeIsTheQualityRecorded) {
    exec("UPDATE korva_pec.parametros SET utiliza_class_auto_carcaca = 2");
    sim_.defineClassificacao(112, 2, {40, "UNIFORME"});
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0112", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(consultas(kGraduacao),
              QStringList({QStringLiteral("sequenceNr=0112&sideNr=2&slaughterDt=") + hoje()}));
    EXPECT_EQ(registro(12, "id_qualidade_b").toInt(), 4);
}

}  // namespace
}  // namespace korva::station::test
