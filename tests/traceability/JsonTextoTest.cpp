// The text form of the JSON the module writes, and the texts derived from it.

#include "traceability/DataSetJson.h"
#include "traceability/Erros.h"
#include "traceability/FMXUtils.h"
#include "traceability/JsonErro.h"
#include "traceability/JsonValor.h"
#include "traceability/LogEcotrace.h"
#include "traceability/MapaJson.h"
#include "traceability/TextosEcoTrace.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace korva::traceability {
namespace {

// One row of the escape table. Both fields are read as UTF-8 up to the first NUL, so a row can't
// hold a NUL character; that case is tested separately through comNulo.
struct EscapeCase {
    const char* entrada;  // UTF-8
    const char* esperado;
};

class EscapaTextoJsonTest : public ::testing::TestWithParam<EscapeCase> {};

// The whole output is compared, surrounding quotes included, so an equivalent but differently
// written escape, such as lower-case hex digits, fails.
TEST_P(EscapaTextoJsonTest, WritesTheFixedForm) {
    EXPECT_EQ(escapaTextoJson(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EscapaTextoJsonTest,
    ::testing::Values(EscapeCase{"Az09!$'()*-._@", "\"Az09!$'()*-._@\""}, EscapeCase{"a b", "\"a\\u0020b\""},
                      EscapeCase{"ção", "\"\\u00E7\\u00E3o\""},
                      EscapeCase{"</x>/y", "\"\\u003C\\/x\\u003E/y\""},
                      EscapeCase{"a\"b\\c", "\"a\\\"b\\\\c\""},
                      EscapeCase{"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
                      EscapeCase{"#%&+,:;=?[]^`{|}~",
                                 "\"\\u0023\\u0025\\u0026\\u002B\\u002C\\u003A\\u003B\\u003D"
                                 "\\u003F\\u005B\\u005D\\u005E\\u0060\\u007B\\u007C\\u007D"
                                 "\\u007E\""},
                      EscapeCase{"\x01", "\"\\u0001\""}, EscapeCase{"€", "\"\\u20AC\""},
                      EscapeCase{"😀", "\"\\uD83D\\uDE00\""}, EscapeCase{"", "\"\""}));

TEST(JsonValorTest, ObjectKeepsOrderReplacesInPlaceAndWritesFloatsAsTwoDecimalStrings) {
    JsonValor o = JsonValor::objeto();
    o.adiciona("b", JsonValor::inteiro(-7));
    // A real is written as a quoted string with two decimals, so 245.3 comes out as "245.30" and
    // the -1 in the list below as "-1.00". Integers, booleans and null are written without quotes.
    o.adiciona("a", JsonValor::real(245.3));
    o.adiciona("n", JsonValor());
    o.adiciona("t", JsonValor::booleano(true));
    o.adiciona("l", JsonValor::lista().acrescenta(JsonValor::real(-1)).acrescenta(JsonValor::texto("x")));
    // The name b already exists, so its value is replaced and the member stays in first place. The
    // -7 is gone from the output and no second b appears.
    o.adiciona("b", JsonValor::texto("de novo"));
    EXPECT_EQ(o.json(), R"({"b":"de\u0020novo","a":"245.30","n":null,"t":true,"l":["-1.00","x"]})");
    EXPECT_EQ(JsonValor::objeto().json(), "{}");
    EXPECT_EQ(JsonValor::lista().json(), "[]");
}

// Member lookup goes through an index beside the ordered members: order and the
// replace-in-place rule hold for objects of any size, read or built.
TEST(JsonValorTest, LargeObjectKeepsOrderAndReplacesDuplicatesInPlace) {
    // The text holds 2002 members: m0 to m1999 in order, then m7 and m0 again with new values.
    // Reading must leave 2000 names, with the later value in the earlier position.
    QString texto = QStringLiteral("{");
    for (int i = 0; i < 2000; ++i)
        texto += QStringLiteral("\"m%1\":%1,").arg(i);
    texto += QStringLiteral("\"m7\":\"de novo\",\"m0\":null}");
    const JsonValor o = JsonValor::lerObjeto(texto);
    ASSERT_EQ(o.nomes().size(), 2000u);
    EXPECT_EQ(o.nomes().front(), "m0");
    EXPECT_EQ(o.nomes()[7], "m7");
    EXPECT_EQ(o.nomes().back(), "m1999");
    // nomes() and itens() run in parallel: index 7 is m7 in the one and its replaced value in the
    // other.
    EXPECT_EQ(o.itens()[7].comoTexto(), "de novo");
    EXPECT_EQ(o.membro("m0").tipo(), JsonValor::Tipo::Nulo);
    EXPECT_EQ(o.membro("m1999").comoTexto(), "1999");
    EXPECT_TRUE(o.contem("m1234"));
    EXPECT_FALSE(o.contem("m2000"));
    // On a list, contem answers false and does not throw, even when an element has the text that
    // is looked for.
    EXPECT_FALSE(JsonValor::lerLista("[\"m0\"]").contem("m0"));

    JsonValor copia = o;  // a copy has its own index
    copia.adiciona("m0", JsonValor::inteiro(5)).adiciona("novo", JsonValor());
    EXPECT_EQ(copia.nomes().front(), "m0");
    EXPECT_EQ(copia.membro("m0").comoTexto(), "5");
    EXPECT_EQ(copia.nomes().back(), "novo");
    // The original is checked after the copy was changed: its m0 is still null and it has no novo,
    // so neither the values nor the index are shared for writing.
    EXPECT_EQ(o.membro("m0").tipo(), JsonValor::Tipo::Nulo);
    EXPECT_FALSE(o.contem("novo"));
}

TEST(JsonValorTest, ReadsBackWhatItWroteAndTellsMissingMembers) {
    const JsonValor o = JsonValor::lerObjeto(R"({"z":1,"a":"\u00E7\u0020x","o":{"k":[true,null]},"f":2.5})");
    // The names come back in the order of the text, which is not alphabetical, so a reader that
    // sorts its members would fail here.
    EXPECT_EQ(o.nomes(), (std::vector<QString>{"z", "a", "o", "f"}));
    EXPECT_EQ(o.membro("a").comoTexto(), QString::fromUtf8("ç x"));
    EXPECT_EQ(o.membro("z").comoTexto(), "1");
    EXPECT_EQ(o.membro("f").comoTexto(), "2.5");
    // comoTexto on an object or list gives its compact JSON text, while on a string it gives the
    // content without quotes or escapes.
    EXPECT_EQ(o.membro("o").comoTexto(), "{\"k\":[true,null]}");
    // A missing member throws, so callers that accept its absence have to ask contem first.
    EXPECT_THROW(o.membro("ausente"), ErroJson);
    EXPECT_THROW(JsonValor::lerObjeto("<html></html>"), ErroJson);
    // The text is valid JSON but its top level has the wrong kind. lerObjeto and lerLista refuse
    // that with the same ErroJson as text that can't be parsed.
    EXPECT_THROW(JsonValor::lerObjeto("[1]"), ErroJson);
    EXPECT_THROW(JsonValor::lerLista("{}"), ErroJson);
}

// Builds that many lists inside each other, the innermost one empty: 3 gives "[[[]]]". The text is
// twice as long as the number of levels.
QString listasAninhadas(int niveis) {
    return QString(niveis, QLatin1Char('[')) + QString(niveis, QLatin1Char(']'));
}

// A broken or hostile answer must not take the host down: nesting past the limit is no JSON,
// and the answer is then taken as text, as any answer that is not JSON.
TEST(JsonValorTest, NestingBeyondTheLimitIsNotJson) {
    const int limite = JsonValor::kProfundidadeMaxima;
    // The limit is inclusive: exactly that many levels still read and are written back unchanged,
    // and one more throws.
    EXPECT_EQ(JsonValor::ler(listasAninhadas(limite)).json(), listasAninhadas(limite));
    EXPECT_THROW(JsonValor::ler(listasAninhadas(limite + 1)), ErroJson);
    QString objetos;
    // The loop runs limite + 1 times because of the <=, and as many braces close the text below.
    // The objects are therefore well formed, and only their depth can be the cause of the refusal.
    for (int i = 0; i <= limite; ++i)
        objetos += QStringLiteral("{\"a\":");
    objetos += QStringLiteral("1") + QString(limite + 1, QLatin1Char('}'));
    EXPECT_THROW(JsonValor::ler(objetos), ErroJson);
    EXPECT_THROW(JsonValor::ler(listasAninhadas(300000)), ErroJson);  // 600 KB

    const QString corpo = QStringLiteral("{\"error\":") + listasAninhadas(25000) + QLatin1Char('}');  // 50 KB
    // With no readable JSON to take an error member from, the whole body serves as the message.
    EXPECT_EQ(mensagemDoCorpoDeErro(corpo), corpo);
    // The log values are still produced for such an answer: the JSON column stays empty and the
    // full text goes into the message, so the answer is not lost.
    const std::optional<ValoresLog> v = valoresLogEcotrace(ContextoLog{}, QStringLiteral("{}"), corpo);
    ASSERT_TRUE(v.has_value());
    EXPECT_FALSE(v->jsonRetorno.has_value());
    EXPECT_EQ(v->mensagemRetorno, corpo);
}

// Joins two texts with a real NUL between them. It can't be written as one literal, since fromUtf8
// on a plain char pointer stops at the first NUL.
QString comNulo(const char* antes, const char* depois) {
    return QString::fromUtf8(antes) + QChar(u'\0') + QString::fromUtf8(depois);
}

// The JSON library underneath takes a NUL byte for the end of the text: an answer with JSON
// before a NUL and anything after it must not read as that JSON. Inside a string a NUL is
// written \u0000, and that reads.
TEST(JsonValorTest, ARawNulIsNotJsonWhereverItIs) {
    // The NUL stands after a complete object, after a number, before any JSON and inside a string.
    // A reader that stopped at it would take the first text as a success answer and the second as
    // the number 1.
    const QString textos[] = {
        comNulo(R"({"success":true,"msg":"ok"})", "lixo"),
        comNulo("1", R"(\u00\u00341)"),  // found by tests/fuzz (replace_hex)
        comNulo("", "{}"),
        comNulo(R"(["a)", R"("])"),
    };
    for (const QString& texto : textos) {
        EXPECT_THROW(JsonValor::ler(texto), ErroJson) << texto.toStdString();
        EXPECT_EQ(mensagemDoCorpoDeErro(texto), texto);
    }
    const std::optional<ValoresLog> v = valoresLogEcotrace(ContextoLog{}, QStringLiteral("{}"), textos[0]);
    ASSERT_TRUE(v.has_value());
    EXPECT_FALSE(v->jsonRetorno.has_value());
    EXPECT_EQ(v->mensagemRetorno, textos[0]);
    // The part before the NUL says success is true, yet the row must count as a failure, because
    // the answer as a whole is not JSON.
    EXPECT_EQ(v->situacao, QString::fromUtf8("Falha na Execução"));

    EXPECT_EQ(JsonValor::ler(R"(["a\u0000b"])").itens().at(0).comoTexto(), comNulo("a", "b"));
}

// Values built in code have no limit: writing and freeing them must not recurse either.
TEST(JsonValorTest, DeepValuesAreWrittenAndFreedWithoutRecursion) {
    const int niveis = 300000;
    // The optional lets the test destroy the value at a chosen point, in the reset below, and not
    // at the end of the scope.
    std::optional<JsonValor> valor = JsonValor::lista();
    // Counting starts at 1 because the first empty list is already one level. Each turn moves the
    // value built so far into a new outer list, so it grows from the inside out without copying
    // the levels below.
    for (int i = 1; i < niveis; ++i) {
        JsonValor externo = JsonValor::lista();
        externo.acrescenta(std::move(*valor));
        *valor = std::move(externo);
    }
    EXPECT_EQ(valor->json(), listasAninhadas(niveis));
    // This destroys all 300000 levels at once. A destructor that used one stack frame or more for
    // each level could exhaust the stack here.
    valor.reset();
}

struct NumeroCase {
    const char* numero;  // as written in the answer, and as it must be read back
    // The type follows from how the number is written and from its range, not from whether its
    // value is whole: 1e3 is Real.
    JsonValor::Tipo tipo;
};

class NumeroLidoTest : public ::testing::TestWithParam<NumeroCase> {};

// Answers are stored as text: a number keeps the form it was written in, inside objects and
// lists alike.
TEST_P(NumeroLidoTest, KeepsTheWrittenForm) {
    const QString numero = QString::fromLatin1(GetParam().numero);
    // arg replaces each %1, so the number lands in the member and twice in the list. The string in
    // s comes first and holds digits and escaped quotes; number-like text inside it must not be
    // taken for one of the numbers that follow.
    const JsonValor o =
        JsonValor::lerObjeto(QStringLiteral(R"({"s":"1.0 \"2.0\"","pesoVivo":%1,"l":[%1, %1]})").arg(numero));
    EXPECT_EQ(o.membro("s").comoTexto(), R"(1.0 "2.0")");
    EXPECT_EQ(o.membro("pesoVivo").tipo(), GetParam().tipo);
    EXPECT_EQ(o.membro("pesoVivo").comoTexto(), numero);
    EXPECT_EQ(o.membro("l").itens().at(1).comoTexto(), numero);
    // A number alone, with no object or list around it, is also accepted as JSON.
    EXPECT_EQ(JsonValor::ler(numero).comoTexto(), numero);
}

// Inteiro covers the signed 64-bit range, down to -9223372036854775808. Larger whole numbers
// become Real but keep every digit in their text, and -0 keeps its sign although it is an integer.
INSTANTIATE_TEST_SUITE_P(
    Casos, NumeroLidoTest,
    ::testing::Values(NumeroCase{"480.50", JsonValor::Tipo::Real}, NumeroCase{"1e3", JsonValor::Tipo::Real},
                      NumeroCase{"1E+03", JsonValor::Tipo::Real}, NumeroCase{"-0.0", JsonValor::Tipo::Real},
                      NumeroCase{"-0", JsonValor::Tipo::Inteiro}, NumeroCase{"0", JsonValor::Tipo::Inteiro},
                      NumeroCase{"-9223372036854775808", JsonValor::Tipo::Inteiro},
                      // 20 digits: within and beyond the unsigned 64-bit range
                      NumeroCase{"12345678901234567890", JsonValor::Tipo::Real},
                      NumeroCase{"99999999999999999999", JsonValor::Tipo::Real}));

// comoInteiro converts where the value is a whole number in another form: 2.0 gives 2 and the
// string "7" gives 7. An object throws. comoBooleano is stricter and refuses the number 40.
TEST(JsonValorTest, ReadsIntegersAndBooleansForTheStation) {
    const JsonValor o = JsonValor::lerObjeto(R"({"code":false,"data":{"gradingId":40,"r":2.0,"t":"7"}})");
    EXPECT_FALSE(o.membro("code").comoBooleano());
    EXPECT_EQ(o.membro("data").membro("gradingId").comoInteiro(), 40);
    EXPECT_EQ(o.membro("data").membro("r").comoInteiro(), 2);
    EXPECT_EQ(o.membro("data").membro("t").comoInteiro(), 7);
    EXPECT_THROW(o.membro("data").comoInteiro(), ErroJson);
    EXPECT_THROW(o.membro("data").membro("gradingId").comoBooleano(), ErroJson);
}

struct HexCase {
    const char* entrada;
    const char* esperado;  // UTF-8
};

class ReplaceHexToStringTest : public ::testing::TestWithParam<HexCase> {};

// The input is JSON text and the output has to remain JSON text, so only escapes whose character
// can stand bare inside a string are replaced.
TEST_P(ReplaceHexToStringTest, TurnsEscapesBackIntoCharacters) {
    EXPECT_EQ(TFMXUtils::ReplaceHexToString(QString::fromUtf8(GetParam().entrada)),
              QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ReplaceHexToStringTest,
    ::testing::Values(
        HexCase{R"("Associa\u00E7\u00E3o\u0020S\u00E3o\u0020Jo\u00E3o")", "\"Associação São João\""},
        HexCase{R"({"a":"x\u003Cy\u003E","b":"\u0020\u0020"})", "{\"a\":\"x<y>\",\"b\":\"  \"}"},
        HexCase{R"("\u00e7")", "\"ç\""}, HexCase{R"("a\"b\\c\/d\n")", R"("a\"b\\c\/d\n")"},
        // an escaped backslash followed by "u" is data, not an escape
        HexCase{R"("\\u0041")", R"("\\u0041")"},
        // characters above 0xFF, control characters, the quote and the backslash keep their escape
        HexCase{R"("\u20AC\u0001\u0022\u005C")", R"("\u20AC\u0001\u0022\u005C")"},
        HexCase{R"("\u00")", R"("\u00")"}, HexCase{"", ""}));

TEST(MontaJSONErroTest, BuildsTheLoggedAnswersAndKeepsThemJson) {
    // The three builders give the same members in different forms: this one writes success as a
    // boolean without spaces, the next as the string "false", and the authentication one puts a
    // space after each colon and comma.
    EXPECT_EQ(MontaJSONErro(QString::fromUtf8("Token inválido")),
              QString::fromUtf8(R"({"msg":"Token inválido","success":false})"));
    EXPECT_EQ(montaJSONErroSucessoTexto("x"), R"({"msg":"x","success":"false"})");
    EXPECT_EQ(montaJSONErroAutenticacao("Socket Error - Servidor n\u00E3o Localizado"),
              QString::fromUtf8(R"({"msg": "Socket Error - Servidor não Localizado", "success": false})"));
    // A message with a quote, a backslash or a line break still gives JSON that reads back
    // to the same message.
    const QString mensagem = QStringLiteral("campo \"x\" em C:\\dados\r\nlinha 2\x01");
    for (const QString& texto : {MontaJSONErro(mensagem), montaJSONErroAutenticacao(mensagem),
                                 montaJSONErroSucessoTexto(mensagem)}) {
        const JsonValor o = JsonValor::lerObjeto(texto);
        EXPECT_EQ(o.membro("msg").comoTexto(), mensagem) << texto.toStdString();
        // comoTexto gives "false" for the boolean and for the string alike, which lets one check
        // serve all three forms.
        EXPECT_EQ(o.membro("success").comoTexto(), "false");
    }
}

TEST(MontaParametrosCodigoBarrasTest, FormsTheQueryStringAndTheIdentifierParts) {
    const ParametrosCodigoBarras p = MontaParametrosCodigoBarras(
        R"({"in_dt_abate":"2024-03-05","in_nr_sequencial":12,"in_nr_lote_abate":"3187-1","in_nr_lado":2})");
    // The values go into the query string as plain text, the number 12 without quotes.
    EXPECT_EQ(p.consulta, "in_dt_abate=2024-03-05&in_nr_sequencial=12&in_nr_lote_abate=3187-1&in_nr_lado=2");
    // Only the joined text is fixed here, in the order sequence, side, lot. The spaces between the
    // parts must come from the parts themselves.
    EXPECT_EQ(p.seqCodBarras + p.bandaCodBarras + p.loteCodBarras,
              QString::fromUtf8("Sequência: 12 Banda: 2 Lote: 3187-1"));
    const ParametrosCodigoBarras nulo = MontaParametrosCodigoBarras(
        R"({"in_dt_abate":null,"in_nr_sequencial":0,"in_nr_lote_abate":"","in_nr_lado":1})");
    // A JSON null is written as the word null, while an empty string leaves nothing after the
    // equals sign.
    EXPECT_EQ(nulo.consulta, "in_dt_abate=null&in_nr_sequencial=0&in_nr_lote_abate=&in_nr_lado=1");
    // A member may be null but not absent: the three missing ones make the call throw.
    EXPECT_THROW(MontaParametrosCodigoBarras(R"({"in_dt_abate":null})"), ErroJson);
}

TEST(MapasJsonTest, TablesHaveTheirSizesAndMemberOrder) {
    const MapasJSON& m = mapasJSON();
    EXPECT_EQ(m.MAPA_ESCALA_ABATE.tamanho(), 36);
    EXPECT_EQ(m.MAPA_NOTAS_FISCAIS.tamanho(), 3);
    EXPECT_EQ(m.MAPA_CLASSIFICACAO_ABATE.tamanho(), 23);
    EXPECT_EQ(m.MAPA_PESO_RESGATE.tamanho(), 5);
    EXPECT_EQ(m.MAPA_ATUALIZA_PESO.tamanho(), 4);
    EXPECT_EQ(m.MAPA_CANCELA_PESO.tamanho(), 4);
    EXPECT_EQ(m.MAPA_CORRELACIONAMENTO.tamanho(), 8);
    EXPECT_EQ(m.MAPA_CODIGO_BARRAS.tamanho(), 4);
    // Joins the API column names in table order, so a renamed, missing or swapped entry fails the
    // comparison, even where the size is still right.
    auto membros = [](const TabelaMapaJSON& t) {
        QStringList l;
        for (const TDeDadosParaJSON& e : t.entradas())
            l << e.NomeColunaAPI();
        return l.join(',');
    };
    EXPECT_EQ(
        membros(m.MAPA_ESCALA_ABATE),
        "nr_op,dt_abate,cnpj_emp_destino,faz_nome,faz_num_car,faz_num_incra,faz_num_lar_lau,"
        "faz_num_licenca_ambiental,faz_num_licenca_operacao,faz_num_nirf,faz_num_sisbov,faz_endereco,"
        "faz_cidade,faz_estado,faz_cep,nr_lote_abate,nr_escala_abate,nr_seq_abate,nr_currais,mercado,qtde,"
        "tipo_animal,gtas,prod_nome_razaosocial,prod_cpf_cnpj,prod_num_ie,prod_rg,prod_rg_orgaoemissor,"
        "prod_dt_nascimento,prod_endereco,prod_cidade,prod_estado,prod_cep,prod_email,dt_alteracao_escala,"
        "id_monitoramento");
    EXPECT_EQ(membros(m.MAPA_CLASSIFICACAO_ABATE),
              "in_id_acabamento,in_id_conformacao,in_flag_contusao,in_dt_abate,in_id_destino_abate,"
              "in_id_destino_mercado,in_st_genero_animal,in_st_forn_cpf_cnpj,in_nr_escala_abate,"
              "in_id_empresa_abate,in_st_forn_ie,in_id_status_integracao,in_nr_banda,in_id_maturidade,"
              "in_nr_lote_abate,in_id_raca,in_nr_sequencial,in_nr_sequencial_final,in_st_sisbov,in_st_chip,"
              "in_peso,in_dif,in_cod_barra_ind");
    EXPECT_EQ(membros(m.MAPA_CORRELACIONAMENTO),
              "v_dt_abate,v_forn_cpf_cnpj,v_forn_ie,v_forn_nfes,v_nr_lote_abate,v_nr_sequencial,"
              "v_nr_sequencial_final,v_nr_escala_abate");
}

// What the log keeps of a text that holds a password: the member's value, in plain JSON or
// quoted inside a JSON string, and the account's own password wherever it is.
struct MascaraCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique and hold only letters and digits.
    const char* nome;
    const char* texto;
    const char* senha;
    const char* esperado;
};

class MascaraSenhaTest : public ::testing::TestWithParam<MascaraCase> {};

TEST_P(MascaraSenhaTest, MasksThePasswordAndNothingElse) {
    const MascaraCase& c = GetParam();
    EXPECT_EQ(mascaraSenha(QString::fromUtf8(c.texto), QString::fromUtf8(c.senha)),
              QString::fromUtf8(c.esperado));
}

// The mask must run to the real end of the value: past the escaped quote in s3gr\"edo, and in the
// quoted form up to the \" that closes it, leaving x untouched. Spaces around the colon are kept,
// and an empty value is masked too. The known password is replaced in free text when it is Zq81kk,
// but the three-letter abc is left alone.
INSTANTIATE_TEST_SUITE_P(
    Textos, MascaraSenhaTest,
    ::testing::Values(MascaraCase{"membro", R"({"cnpj":"1","email":"e@x","password":"s3gr\"edo"})", "",
                                  R"({"cnpj":"1","email":"e@x","password":"***"})"},
                      MascaraCase{"comEspacos", R"({"password" : "abc", "password":""})", "",
                                  R"({"password" : "***", "password":"***"})"},
                      MascaraCase{"citadoEmTexto",
                                  R"({"msg":"recebido {\"password\":\"abc\\\\d\",\"x\":1}","success":false})",
                                  "", R"({"msg":"recebido {\"password\":\"***\",\"x\":1}","success":false})"},
                      MascaraCase{"senhaConhecida",
                                  "Autenticação falhou: conta e@x com senha Zq81kk recusada", "Zq81kk",
                                  "Autenticação falhou: conta e@x com senha *** recusada"},
                      MascaraCase{"senhaCurtaNaoSeProcura", "a senha abc", "abc", "a senha abc"},
                      MascaraCase{"semSenha", R"({"msg":"Falha interna","success":false})", "segredo",
                                  R"({"msg":"Falha interna","success":false})"}),
    [](const auto& p) { return std::string(p.param.nome); });

}  // namespace
}  // namespace korva::traceability
