// Registry texts, log values and failure messages: the pure rules, without database or network.

#include "traceability/ClientesHttp.h"
#include "traceability/FMXAutenticacao.h"
#include "traceability/FMXRecursosAPI.h"
#include "traceability/LogEcotrace.h"
#include "traceability/TextosEcoTrace.h"

#include <gtest/gtest.h>

namespace korva::traceability {
namespace {

struct UrlCase {
    const char* url;
    const char* host;
    const char* porta;
};

class SeparaHostPortaTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(SeparaHostPortaTest, SplitsAfterTheFirstDoubleSlash) {
    const HostPorta hp = separaHostPorta(QString::fromUtf8(GetParam().url));
    EXPECT_EQ(hp.host, GetParam().host);
    EXPECT_EQ(hp.porta, GetParam().porta);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SeparaHostPortaTest,
    ::testing::Values(UrlCase{"http://api.ecotrace.example:3000", "api.ecotrace.example", "3000"},
                      UrlCase{"https://api.ecotrace.example/v1/x", "api.ecotrace.example/v1/x", ""},
                      UrlCase{"http://host:8080/api/xyz", "host", "8080/api/x"},
                      UrlCase{"http://127.0.0.1:8089", "127.0.0.1", "8089"}, UrlCase{"http://h:", "h", ""},
                      UrlCase{"", "", ""}));

TEST(LimpaCNPJTest, KeepsTheDigitsInOrder) {
    EXPECT_EQ(limpaCNPJ("47.382.615/0001-93"), "47382615000193");
    EXPECT_EQ(limpaCNPJ(""), "");
}

// The values go into the text of the query, so a quote in the name has to be doubled to stay
// inside its literal. They also have to be filled in together: with QString::arg called once for
// each value, a "%2" inside the name would be replaced by the next call.
TEST(ConsultaRecursoTest, ApiNameIsALiteralWithItsQuotesDoubled) {
    const QString sql = textoConsultaRecurso("O'Brien", 7);
    EXPECT_TRUE(sql.contains("Upper(A.NOME) = Upper('O''Brien')"));
    // The id switches the half that searches by name. With 7 the condition reads 0 = 7 and that
    // half gives no rows; with 0 it reads 0 = 0 and the name decides.
    EXPECT_TRUE(sql.contains("AND 0 = 7"));
    EXPECT_TRUE(sql.contains("WHERE A.ID_INTEGRACAO_API = 7"));
    EXPECT_TRUE(sql.contains(" UNION ALL "));
    // a percent sign in the name is not taken as a placeholder
    EXPECT_TRUE(textoConsultaRecurso("%2", 0).contains("Upper('%2')"));
}

// One response and the log values expected from it. When escreve is false no log row is due, and
// the fields after it are not looked at.
struct LogCase {
    // Used as the name of the test case, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* nome;
    const char* resposta;
    TIntegracao tipo;
    bool isDBX;
    bool escreve;
    const char* situacao;
    const char* mensagem;
    // Whether the response is also kept as JSON; it is not when the text is something other than a
    // JSON object.
    bool jsonRetorno;
    const char* identificador;
};

class ValoresLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(ValoresLogTest, BindsAsTheRulesSay) {
    const LogCase& c = GetParam();
    ContextoLog ctx;
    ctx.tipo = c.tipo;
    ctx.isDBX = c.isDBX;
    ctx.identificador = "Lote 1";
    // The second and third parts bring their own leading blank, so joining the three gives
    // "Sequência: 12 Banda: 1 Lote: 3187-1". Bar-code cases expect this text as identifier, the
    // others "Lote 1".
    ctx.seqCodBarras = QString::fromUtf8("Sequência: 12");
    ctx.bandaCodBarras = " Banda: 1";
    ctx.loteCodBarras = " Lote: 3187-1";
    const std::optional<ValoresLog> v = valoresLogEcotrace(ctx, "envio", QString::fromUtf8(c.resposta));
    // An ASSERT, because the values are read through v below; the return after it ends the cases
    // where nothing is to be written.
    ASSERT_EQ(v.has_value(), c.escreve);
    if (!v)
        return;
    EXPECT_EQ(v->situacao, QString::fromUtf8(c.situacao));
    EXPECT_EQ(v->mensagemRetorno, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(v->jsonRetorno.has_value(), c.jsonRetorno);
    if (v->jsonRetorno) {
        // The JSON is kept as the text that was received, not written out again, so its spacing
        // and member order stay as they came.
        EXPECT_EQ(*v->jsonRetorno, QString::fromUtf8(c.resposta));
    }
    EXPECT_EQ(v->identificador, QString::fromUtf8(c.identificador));
    EXPECT_EQ(v->jsonEnvio, "envio");
}

constexpr auto kClass = TIntegracao::tiClassificacaoAbate;
constexpr auto kBarras = TIntegracao::tiCodigoDeBarra;
const char* const kFalha = "Falha na Execução";

// Only a true success gives "Executada"; the texts "false" and "" count as failure. Without msg,
// the given connection logs the whole body, while the named binding takes "error" and writes
// nothing if that is missing too. An object without success, or a blank response, writes no row.
// HTML and a list are logged as failures with their raw text. A bar-code success has a fixed
// message in place of msg, which there holds data.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValoresLogTest,
    ::testing::Values(LogCase{"ok", R"({"msg":"ok","success":true})", kClass, true, true, "Executada", "ok",
                              true, "Lote 1"},
                      LogCase{"falso", R"({"msg":"recusado","success":false})", kClass, true, true, kFalha,
                              "recusado", true, "Lote 1"},
                      LogCase{"sucessoTexto", R"({"msg":"x","success":"false"})", kClass, true, true, kFalha,
                              "x", true, "Lote 1"},
                      LogCase{"sucessoVazio", R"({"msg":"x","success":""})", kClass, true, true, kFalha, "x",
                              true, "Lote 1"},
                      LogCase{"semMsgDBX", R"({"success":true,"data":1})", kClass, true, true, "Executada",
                              R"({"success":true,"data":1})", true, "Lote 1"},
                      LogCase{"semMsgNomeado", R"({"success":false,"error":"E"})", kClass, false, true,
                              kFalha, "E", true, "Lote 1"},
                      LogCase{"semMsgNemErroNomeado", R"({"success":true})", kClass, false, false, "", "",
                              false, ""},
                      LogCase{"semSuccess", R"({"msg":"x"})", kClass, true, false, "", "", false, ""},
                      LogCase{"html", "<html>erro</html>", kClass, true, true, kFalha, "<html>erro</html>",
                              false, "Lote 1"},
                      LogCase{"lista", "[1,2]", kClass, true, true, kFalha, "[1,2]", false, "Lote 1"},
                      LogCase{"branco", "   ", kClass, true, false, "", "", false, ""},
                      LogCase{"barras", R"({"msg":"{}","success":true})", kBarras, true, true, "Executada",
                              "Código Solicitado com Sucesso", true, "Sequência: 12 Banda: 1 Lote: 3187-1"},
                      LogCase{"barrasFalha", R"({"msg":"erro","success":false})", kBarras, true, true, kFalha,
                              "erro", true, "Sequência: 12 Banda: 1 Lote: 3187-1"}),
    [](const auto& p) { return std::string(p.param.nome); });

TEST(LogEcotraceTest, TimeHasTwoBlanksBetweenDateAndTime) {
    // Day, month and each part of the time are padded to two digits: 5 March at 14:07:09 gives
    // 05/03/2024 and 14:07:09.
    EXPECT_EQ(textoDataHoraLog(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "05/03/2024  14:07:09");
}

// The phrase may stand anywhere in the text, and then the whole message is replaced, error number
// and surrounding words included. Other failures, such as a read timeout, pass through unchanged.
TEST(TextosEcoTraceTest, SocketErrorInAnyLetterCaseIsTheServerNotFound) {
    const QString fixo = QString::fromUtf8("Socket Error - Servidor não Localizado");
    EXPECT_EQ(trocaSocketError("Socket Error # 111 Connection refused"), fixo);
    EXPECT_EQ(trocaSocketError("erro: socket error #10061"), fixo);
    EXPECT_EQ(trocaSocketError("SOCKET ERROR"), fixo);
    EXPECT_EQ(trocaSocketError("Read timed out."), "Read timed out.");
}

// Each line takes away the member that won before, so the order of preference shows. A numeric
// code is turned into text, and a body with none of the three, or one that is not JSON, is its own
// message.
TEST(TextosEcoTraceTest, ErrorBodyGivesErrorThenMessageThenCodeThenItself) {
    EXPECT_EQ(mensagemDoCorpoDeErro(R"({"code":3,"message":"M","error":"E"})"), "E");
    EXPECT_EQ(mensagemDoCorpoDeErro(R"({"code":3,"message":"M"})"), "M");
    EXPECT_EQ(mensagemDoCorpoDeErro(R"({"code":3})"), "3");
    EXPECT_EQ(mensagemDoCorpoDeErro(R"({"outro":1})"), R"({"outro":1})");
    EXPECT_EQ(mensagemDoCorpoDeErro("Bad Gateway"), "Bad Gateway");
    EXPECT_EQ(mensagemDoCorpoDeErro(""), "");
}

TEST(ClienteRestTest, JoinsBaseAndResourceWithOneSlash) {
    // One object serves all four combinations of slash and no slash, so each setter also has to
    // replace its earlier value completely.
    ClienteRest r;
    for (const char* base : {"http://h:1", "http://h:1/"}) {
        for (const char* recurso : {"auth/get-token", "/auth/get-token"}) {
            r.setBaseUrl(base);
            r.setRecurso(recurso);
            EXPECT_EQ(r.url(), "http://h:1/auth/get-token");
        }
    }
}

}  // namespace
}  // namespace korva::traceability
