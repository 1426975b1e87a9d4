// The operations against the simulator: what is sent, with which headers and token, and what
// is logged and stored.

#include "EcoTraceFixture.h"
#include "traceability/Erros.h"
#include "traceability/FMXEcoTrace.h"
#include "traceability/FMXRecursosAPI.h"

namespace korva::traceability::test {
namespace {

// Drives TFMXEcoTrace operations with small query results and then checks both ends: the requests
// the simulator recorded and the rows written to the integration log. A test binds a client to
// company and connection, runs an operation, and compares paths, headers, tokens and bodies with
// what was logged. Failure paths matter as much as success, because operations differ in whether
// they raise, return false or try again. The bar code tests derive from the same fixture but bind
// by database name, since there the answer is also stored in a table.
class OperacoesTest : public EcoTraceTest {
  protected:
    // An API id other than the default has to be set before this call, because setSQLConexao reads
    // it. The identifier given here is the text that later shows up in the log rows.
    void vincula(TFMXEcoTrace& c) {
        c.setCodigoEmpresaAutenticacao(1);
        c.setSQLConexao(&connection_);
        c.setIdentificador("Lote 3187 - Sequencial 12 - Banda 1");
    }
};

TEST_F(OperacoesTest, ClassificationSendsEachRowFromTheCurrentOneWithAFreshToken) {
    auto q = consulta(
        "SELECT n AS nr_banda, 12 AS nr_sequencial, -1::double precision AS peso "
        "FROM generate_series(1, 3) AS n");
    // Three rows, and the cursor goes to the second: rows 2 and 3 are sent, row 1 is not.
    q->next();  // from the current row on
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_TRUE(c.EnviaClassificaoAbateEcotraceMETODO(q.get()));

    // Two rows sent must mean two logins as well; a token kept from the first row would leave a
    // single entry here.
    const auto tokens = sim_.requisicoes("/Ecotrace/Autenticacao");
    const auto envios = sim_.requisicoes("/Ecotrace/EnviaClassificacaoAbate");
    ASSERT_EQ(tokens.size(), 2u);
    ASSERT_EQ(envios.size(), 2u);
    EXPECT_EQ(
        tokens[0].corpo,
        R"({"cnpj":"47382615000193","email":"classificacao@santarosa.example","password":"demo-ecotrace"})");
    EXPECT_EQ(tokens[0].cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(tokens[0].cabecalho("Cache-Control"), "no-cache");
    EXPECT_TRUE(envios[0].corpo.find(R"("in_nr_banda":2,)") != std::string::npos);
    EXPECT_TRUE(envios[1].corpo.find(R"("in_nr_banda":3,)") != std::string::npos);
    EXPECT_TRUE(envios[0].corpo.find(R"("in_peso":"-1.00")") != std::string::npos);
    EXPECT_EQ(envios[0].metodo, "POST");
    // Counted as well as compared, since a header sent twice with the same value would pass the
    // check on the value.
    EXPECT_EQ(envios[0].quantosCabecalhos("Content-Type"), 1);
    EXPECT_EQ(envios[0].cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(envios[0].cabecalho("Cache-Control"), "no-cache");
    EXPECT_NE(envios[0].cabecalho("x-access-token"), envios[1].cabecalho("x-access-token"));
    // rfind with position 0 can match only at the start, so this tests for the prefix "eco-".
    EXPECT_EQ(envios[0].cabecalho("x-access-token").rfind("eco-", 0), 0u);

    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    for (const LinhaLog& linha : l) {
        EXPECT_EQ(linha.idRecurso, 2);
        EXPECT_EQ(linha.situacao, "Executada");
        EXPECT_EQ(linha.mensagem, "EnviaClassificacaoAbate: registro recebido");
        EXPECT_EQ(linha.identificador, "Lote 3187 - Sequencial 12 - Banda 1");
    }
    // The log keeps the exact body that was posted, so a logged row can be compared with the
    // request byte for byte.
    EXPECT_EQ(l[1].envio.toStdString(), envios[1].corpo);
    // The operation walks the dataset to its end. A caller that wants to use the rows again has to
    // reposition it.
    EXPECT_TRUE(q->eof());
}

// For these two operations an unregistered resource is an exception, not a false result. It is
// raised before the login, which is why even the unfiltered request list is empty, and no log row
// is left either. The correlation operation treats the same condition differently, as its own test
// shows.
TEST_F(OperacoesTest, MissingResourceStopsBeforeAnythingIsSent) {
    exec(
        "DELETE FROM korva_mat.integracao_recurso WHERE nome_recurso IN ('EnviaClassificacaoAbate', "
        "'AtualizaPesoResgate')");
    auto q = consulta("SELECT 1 AS nr_banda");
    TFMXEcoTrace c;
    vincula(c);
    // Written as try and catch because the message is checked too. FAIL() returns from the test,
    // so reaching it does not fall into the handler.
    try {
        c.EnviaClassificaoAbateEcotraceMETODO(q.get());
        FAIL() << "no error";
    } catch (const ErroEcoTrace& e) {
        EXPECT_EQ(e.mensagem(),
                  QString::fromUtf8("EnviaClassificacaoAbate , Recurso não encontrado/não cadastrado"));
    }
    EXPECT_THROW(c.AtualizaPesoResgateEcotraceMETODO(q.get()), ErroEcoTrace);
    EXPECT_TRUE(sim_.requisicoes().empty());
    EXPECT_TRUE(logs().empty());
}

// The order of the three calls is part of the test. The first sends row 1, with weight 100.5 + 1 =
// "101.50". The cancel moves to row 2 and sends that, without a weight. The last call takes the
// current row, which the cancel has left at row 2, hence "102.50". Swapping the last two calls
// would change the body of the weight update.
TEST_F(OperacoesTest, RescueWeightSendsOnlyTheCurrentRowAndCancelTheLastOne) {
    auto q = consulta(
        "SELECT n AS carcaca, 12 AS sequencia, 100.5 + n AS peso, '3187-1'::varchar AS id_lote_ecotrace "
        "FROM generate_series(1, 2) AS n");
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_TRUE(c.AtualizaPesoResgateEcotraceMETODO(q.get()));
    EXPECT_TRUE(c.CancelaPesoEcotraceMETODO(q.get()));
    EXPECT_TRUE(c.AtualizaPesoEcotraceMETODO(q.get()));  // current row: now the last
    EXPECT_EQ(corpos("/Ecotrace/AtualizaPesoResgate"),
              QStringList{R"({"in_dt_abate":null,"in_nr_sequencial":12,"in_nr_banda":1,"in_peso":"101.50",)"
                          R"("in_nr_lote_abate":"3187-1"})"});
    EXPECT_EQ(
        corpos("/Ecotrace/CancelaPeso"),
        QStringList{
            R"({"in_dt_abate":null,"in_nr_sequencial":12,"in_nr_banda":2,"in_nr_lote_abate":"3187-1"})"});
    EXPECT_EQ(
        corpos("/Ecotrace/AtualizaPeso"),
        QStringList{R"({"in_dt_abate":null,"in_nr_sequencial":12,"in_nr_banda":2,"in_peso":"102.50"})"});
    const auto l = logs();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].idRecurso, 4);
    EXPECT_EQ(l[1].idRecurso, 6);
    EXPECT_EQ(l[2].idRecurso, 8);
}

// A null dataset gives an empty body text, and these operations take that as a failure to report:
// they return false, send nothing, not even a login, and still write one log row apiece.
TEST_F(OperacoesTest, WithoutDatasetTheWeightOperationsLogThatNoJsonWasBuilt) {
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_FALSE(c.AtualizaPesoResgateEcotraceMETODO(nullptr));
    EXPECT_FALSE(c.EnviaCorrelacionamentoAbateEcotraceMETODO(nullptr));
    EXPECT_TRUE(sim_.requisicoes().empty());
    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    // The logged method name lacks "Ecotrace", unlike the real method name and unlike the schedule
    // operation's text. A search of the log has to use the wording as it stands.
    EXPECT_EQ(l[0].envio, QString::fromUtf8("Problema com a geração do JSON em AtualizaPesoResgateMETODO"));
    EXPECT_EQ(l[0].mensagem,
              QString::fromUtf8("Não foi possível gerar o JSON em AtualizaPesoResgateMETODO."));
    EXPECT_EQ(l[0].situacao, QString::fromUtf8("Falha na Execução"));
    EXPECT_EQ(l[1].envio,
              QString::fromUtf8("Problema com a geração do JSON em EnviaCorrelacionamentoAbateMETODO"));
    // The stored answer is made up locally in the shape of a service reply, with success as the
    // string "false" and not a boolean.
    EXPECT_EQ(
        l[1].retorno.toString(),
        QString::fromUtf8(R"({"msg":"Não foi possível gerar o JSON em EnviaCorrelacionamentoAbateMETODO.",)"
                          R"("success":"false"})"));
}

// Two kinds of failure in one operation. With the resource missing it logs one row and returns
// false, where the weight and classification operations raise. Once the resource is back and the
// service refuses, it tries three times, logs each refusal and then raises.
TEST_F(OperacoesTest, CorrelationLogsAFailureBeforeItsFirstAttemptAndRaisesAfterTheThird) {
    auto q = consulta("SELECT 12 AS nr_sequencial");
    exec("DELETE FROM korva_mat.integracao_recurso WHERE nome_recurso = 'EnviaCorrelacionamentoAbate'");
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_FALSE(c.EnviaCorrelacionamentoAbateEcotraceMETODO(q.get()));
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].mensagem,
              QString::fromUtf8("EnviaCorrelacionamentoAbate , Recurso não encontrado/não cadastrado"));
    EXPECT_EQ(logs()[0].situacao, QString::fromUtf8("Falha na Execução"));

    // Emptied so that the count of three further down covers the refused attempts alone.
    exec("DELETE FROM korva_mat.integracao_log");
    apontaRegistro(urlBase());
    exec("INSERT INTO korva_mat.integracao_recurso VALUES (1, 1, 'EnviaCorrelacionamentoAbate', '" +
         urlBase() + "/Ecotrace/EnviaCorrelacionamentoAbate')");
    // Scripted for exactly three requests, one per attempt. The fourth request, made by the last
    // call of this test, gets the simulator's normal answer.
    sim_.programa("/Ecotrace/EnviaCorrelacionamentoAbate",
                  ecotrace_sim::Roteiro::erro(422, R"({"message":"lote"})"), 3);
    try {
        c.EnviaCorrelacionamentoAbateEcotraceMETODO(q.get());
        FAIL() << "no error";
    } catch (const ErroEcoTrace& e) {
        // The error text is taken from the "message" member of the 422 body, not from the status
        // code.
        EXPECT_EQ(e.mensagem(), "lote");
    }
    EXPECT_EQ(logs().size(), 3u);
    // Exhausted attempts leave the client and the dataset usable: the same pair succeeds on the
    // next call.
    EXPECT_TRUE(c.EnviaCorrelacionamentoAbateEcotraceMETODO(q.get()));
}

TEST_F(OperacoesTest, ScheduleIsPostedWithTheEscapesUndone) {
    auto escala = consulta("SELECT 'Associação São João'::varchar(60) AS nome_produtor, 22 AS quantidade");
    auto notas = consulta("SELECT 'K1'::varchar AS chave_acesso");
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_TRUE(c.EscalaAbateEcotraceMETODO(escala.get(), notas.get()));
    const auto envios = sim_.requisicoes("/Ecotrace/EscalaAbate");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_NE(envios[0].corpo.find(R"("prod_nome_razaosocial":"Associação São João")"), std::string::npos);
    EXPECT_NE(envios[0].corpo.find(R"("notas_fiscais":[{"chave":"K1","numero":"","serie":""}]})"),
              std::string::npos);

    // With no schedule row the payload is an empty string, so the call returns false and logs the
    // problem. Its row is the second one; the first belongs to the successful post above.
    auto vazia = consulta("SELECT 1 AS quantidade WHERE false");
    EXPECT_FALSE(c.EscalaAbateEcotraceMETODO(vazia.get(), notas.get()));
    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].envio, QString::fromUtf8("Problema com a geração do JSON em EscalaAbateEcotraceMETODO"));
    EXPECT_EQ(l[1].mensagem,
              QString::fromUtf8("Não foi possível gerar o JSON em EscalaAbateEcotraceMETODO."));
}

// This operation takes no dataset and has no body to build. Since nothing is logged, MSGRetorno()
// is where the service's answer can be read.
TEST_F(OperacoesTest, DeadWeightCancelPostsAnEmptyBodyAndDoesNotLogTheAnswer) {
    TFMXEcoTrace c;
    vincula(c);
    EXPECT_TRUE(c.CancelaPesoMortoEcotraceMETODO());
    const auto envios = sim_.requisicoes("/Ecotrace/CancelaPesoMorto");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_EQ(envios[0].corpo, "");
    EXPECT_EQ(c.MSGRetorno(), R"({"success":true,"msg":"CancelaPesoMorto: registro recebido"})");
    EXPECT_TRUE(logs().empty());
}

TEST_F(OperacoesTest, GradingQueryUsesTheGradingApiWhenItsIdIsSetBeforeTheBinding) {
    // Gives the simulator a grading for sequence 12, side 1, so that the 40 found in the answer
    // below can be traced to this line.
    sim_.defineClassificacao(12, 1, {40, "UNIFORME"});
    TFMXEcoTrace c;
    c.setIdApiIntegracao(2);
    vincula(c);
    QString resposta;
    EXPECT_TRUE(c.ConsultaSequencialMETODO_IA(QDate(2024, 3, 5), "12", 1, resposta));
    const auto tokens = sim_.requisicoes("/auth/get-token");
    const auto consultas = sim_.requisicoes("/api/v1/carcass-grading/sequential");
    ASSERT_EQ(tokens.size(), 1u);
    ASSERT_EQ(consultas.size(), 1u);
    // The grading login carries e-mail and password but no cnpj, unlike the traceability login.
    // This is what shows that the other API was used.
    EXPECT_EQ(tokens[0].corpo, R"({"email":"classificacao@santarosa.example","password":"demo-ecotrace"})");
    // The parameters go out as sequence, side and date, although the method takes the date first.
    // The date is written in ISO form.
    EXPECT_EQ(consultas[0].consulta, "sequenceNr=12&sideNr=1&slaughterDt=2024-03-05");
    EXPECT_EQ(consultas[0].cabecalho("Authorization").rfind("Bearer ia-", 0), 0u);
    EXPECT_TRUE(resposta.contains(R"("gradingId":40)"));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].idRecurso, 9);
    // A query has no body, so its query string is logged as the request text.
    EXPECT_EQ(l[0].envio, "sequenceNr=12&sideNr=1&slaughterDt=2024-03-05");
    EXPECT_EQ(l[0].situacao, "Executada");

    // the id read when the binding is set: set afterwards, the traceability API is searched
    TFMXEcoTrace tarde;
    vincula(tarde);
    tarde.setIdApiIntegracao(2);
    try {
        tarde.ConsultaSequencialMETODO_IA(QDate(2024, 3, 5), "12", 1, resposta);
        FAIL() << "no error";
    } catch (const ErroEcoTrace& e) {
        EXPECT_EQ(e.mensagem(),
                  QString::fromUtf8("ConsultaSequencial , Recurso não encontrado/não cadastrado"));
    }
}

// Bar code requests with a client bound by database name. It sets no identifier, because the
// operation makes its own from the row.
class CodigoBarrasTest : public OperacoesTest {
  protected:
    // The named binding: the only one that stores the answers.
    void SetUp() override {
        OperacoesTest::SetUp();
        cliente_.setCodigoEmpresaAutenticacao(1);
        cliente_.setDataBaseNameLog(database_->settings().server);
    }
    // id_carcaca_pesagem is not sent to the service; it is the key under which the answer is
    // stored.
    std::unique_ptr<data::Query> linhas() {
        return consulta(
            "SELECT date '2024-03-05' AS dt_abate, 12 AS nr_sequencial, '3187-1'::varchar AS nr_lote_abate,"
            "       1 AS nr_lado, 1 AS id_carcaca_pesagem");
    }
    // Builds a successful answer that lacks one member. The data travels as JSON text inside the
    // msg string, hence the second level of quoting. The cut runs from the member's name through
    // the next comma, so "tipo_selo" removes "tipo_selo":"SISBOV", whole. The member must exist,
    // must not be the last one, and its value may not contain a comma.
    std::string respostaSem(const char* membro) {
        std::string dados =
            R"({"cod_barra":"789","dt_abate":"2024-03-05T00:00:00.000Z","nr_sequencial":"12",)"
            R"("nr_lote_abate":"3187-1","tipo_selo":"SISBOV","pesoVivo":"480.50",)"
            R"("pesoCarcaca":"262.30","pesoPagadoria":"258.00","nr_lado":"1"})";
        const std::string chave = std::string("\"") + membro + "\":";
        const size_t i = dados.find(chave);
        const size_t fim = dados.find(',', i);
        dados.erase(i, fim - i + 1);
        std::string escapado;
        for (char ch : dados)
            escapado += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        return R"({"success":true,"msg":")" + escapado + "\"}";
    }
    TFMXEcoTrace cliente_;
};

TEST_F(CodigoBarrasTest, AnswerIsStoredAndLoggedWithTheBarCodeIdentifier) {
    auto q = linhas();
    EXPECT_TRUE(cliente_.SolicitaCodigoBarrasEcotraceMETODO(q.get()));
    const auto pedidos = sim_.requisicoes("/Ecotrace/SolicitaCodigoBarras");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, "GET");
    EXPECT_EQ(pedidos[0].consulta,
              "in_dt_abate=2024-03-05&in_nr_sequencial=12&in_nr_lote_abate=3187-1&in_nr_lado=1");
    // concat_ws skips nulls, so a column left null would shorten the list and break the match.
    // string_agg would show a second stored row after a semicolon.
    EXPECT_EQ(
        scalar("SELECT string_agg(concat_ws('|', id_carcaca_pesagem, codigo_barra, "
               "to_char(data_abate, 'DD/MM/YYYY'), sequencial, numero_lote_abate, tipo_selo, peso_vivo, "
               "peso_carcaca, peso_pagadoria, numero_lado), ';') FROM korva_pec.carcaca_pesagem_ecotrace")
            .toString(),
        "1|73187-1121|05/03/2024|12|3187-1|SISBOV|480.50|262.30|258.00|1");
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    // Composed from the row's sequence, side and lot, so requests for several carcasses can be
    // told apart in the log.
    EXPECT_EQ(l[0].identificador, QString::fromUtf8("Sequência: 12 Banda: 1 Lote: 3187-1"));
    EXPECT_EQ(l[0].mensagem, QString::fromUtf8("Código Solicitado com Sucesso"));
    EXPECT_EQ(l[0].envio, "in_dt_abate=2024-03-05&in_nr_sequencial=12&in_nr_lote_abate=3187-1&in_nr_lado=1");
    EXPECT_EQ(l[0].idRecurso, 3);
}

// Unquoted numbers must keep their spelling: 480.50 keeps its final zero and 2.6230e2 is not
// turned into 262.30. Reading them through a double would lose both.
TEST_F(CodigoBarrasTest, WeightsWrittenAsNumbersAreStoredAsWritten) {
    auto q = linhas();
    const std::string dados =
        R"({\"cod_barra\":\"789\",\"dt_abate\":\"2024-03-05T00:00:00.000Z\",\"nr_sequencial\":12,)"
        R"(\"nr_lote_abate\":\"3187-1\",\"tipo_selo\":\"SISBOV\",\"pesoVivo\":480.50,)"
        R"(\"pesoCarcaca\":2.6230e2,\"pesoPagadoria\":258.00,\"nr_lado\":1})";
    // Roteiro::erro with status 200 serves here simply to script a chosen body.
    sim_.programa("/Ecotrace/SolicitaCodigoBarras",
                  ecotrace_sim::Roteiro::erro(200, R"({"success":true,"msg":")" + dados + "\"}"));
    EXPECT_TRUE(cliente_.SolicitaCodigoBarrasEcotraceMETODO(q.get()));
    EXPECT_EQ(
        scalar("SELECT concat_ws('|', sequencial, peso_vivo, peso_carcaca, peso_pagadoria, numero_lado) "
               "FROM korva_pec.carcaca_pesagem_ecotrace")
            .toString(),
        "12|480.50|2.6230e2|258.00|1");
}

// The mapping raises a database error for "doze", but this operation catches it, returns false and
// logs a fixed text in place of a request. The bar code request itself is not made.
TEST_F(CodigoBarrasTest, ARowThatDoesNotConvertEndsTheOperationWithItsOwnLogRow) {
    auto q = consulta(
        "SELECT date '2024-03-05' AS dt_abate, 'doze'::varchar AS nr_sequencial, '3187-1'::varchar AS "
        "nr_lote_abate,"
        "       1 AS nr_lado, 1 AS id_carcaca_pesagem");
    EXPECT_FALSE(cliente_.SolicitaCodigoBarrasEcotraceMETODO(q.get()));
    EXPECT_TRUE(sim_.requisicoes("/Ecotrace/SolicitaCodigoBarras").empty());
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].envio,
              QString::fromUtf8("Ocorreu uma exceção na rotina de \"SolicitaCodigoBarrasEcotraceMETODO\". "));
    EXPECT_EQ(l[0].situacao, QString::fromUtf8("Falha na Execução"));
    EXPECT_FALSE(l[0].mensagem.isEmpty());
}

// Two missing members, two outcomes. Without the carcass weight the answer is accepted and "0" is
// stored. Without the seal type the attempt fails and the service is asked again; the second,
// unscripted answer is complete.
TEST_F(CodigoBarrasTest, MissingCarcassWeightStoresZeroMissingSealTypeAsksAgain) {
    auto q = linhas();
    sim_.programa("/Ecotrace/SolicitaCodigoBarras",
                  ecotrace_sim::Roteiro::erro(200, respostaSem("pesoCarcaca")));
    EXPECT_TRUE(cliente_.SolicitaCodigoBarrasEcotraceMETODO(q.get()));
    EXPECT_EQ(scalar("SELECT peso_carcaca FROM korva_pec.carcaca_pesagem_ecotrace").toString(), "0");

    // Table, log and recorded requests are all cleared, so the counts below belong to the second
    // half alone.
    exec("DELETE FROM korva_pec.carcaca_pesagem_ecotrace");
    exec("DELETE FROM korva_mat.integracao_log");
    sim_.limpaRequisicoes();
    sim_.programa("/Ecotrace/SolicitaCodigoBarras",
                  ecotrace_sim::Roteiro::erro(200, respostaSem("tipo_selo")));
    EXPECT_TRUE(cliente_.SolicitaCodigoBarrasEcotraceMETODO(q.get()));
    EXPECT_EQ(sim_.requisicoes("/Ecotrace/SolicitaCodigoBarras").size(), 2u);
    // The failed attempt must not leave a row behind: two requests, one stored answer.
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_pec.carcaca_pesagem_ecotrace").toInt(), 1);
    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    // the failed attempt is logged with the answer it had received as request text
    EXPECT_EQ(l[0].envio.toStdString(), respostaSem("tipo_selo"));
    EXPECT_EQ(l[0].situacao, QString::fromUtf8("Falha na Execução"));
    EXPECT_TRUE(l[0].mensagem.contains("tipo_selo"));
    EXPECT_EQ(l[1].mensagem, QString::fromUtf8("Código Solicitado com Sucesso"));
}

}  // namespace
}  // namespace korva::traceability::test
