// Bodies built from real query rows: column types as the database gives them, nulls, missing
// columns, floats and escapes.

#include "EcoTraceFixture.h"
#include "data/DatabaseError.h"
#include "traceability/DataSetJson.h"
#include "traceability/Erros.h"

namespace korva::traceability::test {
namespace {

// Turns rows of literal SQL into JSON text and checks that text against expected strings. The
// first half is table-driven: a MapaCase pairs a query with a field map and the body it should
// give, and one parameterised test runs the cases. The remaining tests share the same fixture and
// look at what surrounds a single body: whole datasets, the cursor position left behind, the
// invoice list, conversion errors and the schedule payload. The queries read no tables, so a
// result depends on the types and values cast in the SELECT itself.
const char* const kClassificacaoSql =
    "SELECT 3::numeric(8,0) AS id_acabamento, 2::numeric(8,0) AS id_conformacao, 1 AS id_contusao,"
    "       NULL::timestamp(0) AS data_abate, 4::numeric(8,0) AS id_destino_abate,"
    "       12::numeric(8,0) AS id_destino_mercado, 'MC'::varchar(2) AS st_genero_animal,"
    "       '12.345.678/0001-90'::varchar(20) AS st_forn_cpf_cnpj, 7::numeric(6,0) AS id_escala_abate,"
    "       1::numeric(5,0) AS id_empresa_abate, 'Isento Conceição'::varchar(30) AS st_forn_ie,"
    "       0 AS id_status_integracao, 1 AS nr_banda, 2::numeric(8,0) AS id_maturidade,"
    "       '3187-7'::varchar(20) AS nr_lote_abate, NULL::numeric(8,0) AS id_raca,"
    "       12::numeric(6,0) AS nr_sequencial, 33 AS nr_sequencial_final, NULL::varchar(20) AS st_sisbov,"
    "       '</chip>'::varchar(20) AS st_chip, 245.3::double precision AS peso, 'N'::varchar(1) AS in_dif,"
    "       'R0000000000012'::varchar(14) AS cod_barra_ind";

const char* const kClassificacaoJson =
    R"({"in_id_acabamento":3,"in_id_conformacao":2,"in_flag_contusao":1,"in_dt_abate":null,)"
    R"("in_id_destino_abate":4,"in_id_destino_mercado":12,"in_st_genero_animal":"MC",)"
    R"("in_st_forn_cpf_cnpj":"12.345.678/0001-90","in_nr_escala_abate":7,"in_id_empresa_abate":"1",)"
    R"("in_st_forn_ie":"Isento\u0020Concei\u00E7\u00E3o","in_id_status_integracao":0,"in_nr_banda":1,)"
    R"("in_id_maturidade":2,"in_nr_lote_abate":"3187-7","in_id_raca":0,"in_nr_sequencial":12,)"
    R"("in_nr_sequencial_final":33,"in_st_sisbov":"","in_st_chip":"\u003C\/chip\u003E","in_peso":"245.30",)"
    R"("in_dif":"N","in_cod_barra_ind":"R0000000000012"})";

// One row of the table below. The name becomes the test's suffix, so it has to be unique and made
// of letters and digits.
struct MapaCase {
    const char* nome;
    const char* sql;
    // A function rather than a reference, so mapasJSON() is called when the test body runs and not
    // while the cases are being registered.
    const TabelaMapaJSON& (*mapa)();
    const char* esperado;
};

const TabelaMapaJSON& classificacao() {
    return mapasJSON().MAPA_CLASSIFICACAO_ABATE;
}
const TabelaMapaJSON& pesoResgate() {
    return mapasJSON().MAPA_PESO_RESGATE;
}
const TabelaMapaJSON& codigoBarras() {
    return mapasJSON().MAPA_CODIGO_BARRAS;
}
const TabelaMapaJSON& correlacionamento() {
    return mapasJSON().MAPA_CORRELACIONAMENTO;
}

class MapeamentoTest : public EcoTraceTest, public ::testing::WithParamInterface<MapaCase> {};

TEST_P(MapeamentoTest, CurrentRowGivesTheExactBody) {
    auto q = consulta(QString::fromUtf8(GetParam().sql));
    // No next() is needed first: a freshly opened query already stands on its first row.
    const QString corpo = DataSetParaJSONObjeto(q.get(), GetParam().mapa());
    // Whole-string equality pins the member order and whether a value is quoted, which a
    // comparison of parsed JSON would partly hide.
    EXPECT_EQ(corpo, QString::fromUtf8(GetParam().esperado));
    // the same row built again gives the same text
    EXPECT_EQ(DataSetParaJSONObjeto(q.get(), GetParam().mapa()), corpo);
}

// The weight cases differ in one thing each: no peso column gives a bare 0, a null double gives
// "0.00", and numeric(6,0) 245 gives a bare 245. Scale matters for ids as well: 12::numeric(8,2)
// is written "12.00", where numeric(8,0) gave 12. In a field the map treats as whole, 9.75 is
// rounded to 10, not cut to 9. IN_DIF is unquoted, so PostgreSQL folds it to in_dif. Columns
// absent from the SELECT still produce their member, with 0, "" or null.
INSTANTIATE_TEST_SUITE_P(
    Casos, MapeamentoTest,
    ::testing::Values(
        MapaCase{"classificacao", kClassificacaoSql, classificacao, kClassificacaoJson},
        MapaCase{
            "classificacaoDif",
            "SELECT timestamp '2024-03-05 00:00:00' AS data_abate, 12::numeric(8,2) AS id_destino_mercado,"
            "       -1::double precision AS peso, 'S'::varchar(1) AS IN_DIF",
            classificacao,
            R"({"in_id_acabamento":0,"in_id_conformacao":0,"in_flag_contusao":0,"in_dt_abate":"2024-03-05",)"
            R"("in_id_destino_abate":0,"in_id_destino_mercado":"12.00","in_st_genero_animal":"",)"
            R"("in_st_forn_cpf_cnpj":"","in_nr_escala_abate":0,"in_id_empresa_abate":"","in_st_forn_ie":"",)"
            R"("in_id_status_integracao":0,"in_nr_banda":0,"in_id_maturidade":0,"in_nr_lote_abate":"",)"
            R"("in_id_raca":0,"in_nr_sequencial":0,"in_nr_sequencial_final":0,"in_st_sisbov":"",)"
            R"("in_st_chip":"","in_peso":"-1.00","in_dif":"S","in_cod_barra_ind":""})"},
        MapaCase{"pesoResgateSemPeso",
                 "SELECT timestamp '2024-03-05 00:00:00' AS data_abate, 12::numeric(6,0) AS sequencia,"
                 "       1 AS carcaca, '3187-7'::varchar(20) AS id_lote_ecotrace",
                 pesoResgate,
                 R"({"in_dt_abate":"2024-03-05","in_nr_sequencial":12,"in_nr_banda":1,"in_peso":0,)"
                 R"("in_nr_lote_abate":"3187-7"})"},
        MapaCase{
            "pesoResgateNulo",
            "SELECT NULL::timestamp(0) AS data_abate, 12 AS sequencia, 2 AS carcaca,"
            "       NULL::double precision AS peso, NULL::varchar(20) AS id_lote_ecotrace",
            pesoResgate,
            R"({"in_dt_abate":null,"in_nr_sequencial":12,"in_nr_banda":2,"in_peso":"0.00","in_nr_lote_abate":""})"},
        MapaCase{
            "pesoInteiro", "SELECT 245::numeric(6,0) AS peso", pesoResgate,
            R"({"in_dt_abate":null,"in_nr_sequencial":0,"in_nr_banda":0,"in_peso":245,"in_nr_lote_abate":""})"},
        MapaCase{
            "codigoBarras",
            "SELECT date '2024-03-05' AS dt_abate, 12 AS nr_sequencial, '3187-7'::varchar AS nr_lote_abate,"
            "       2 AS nr_lado",
            codigoBarras,
            R"({"in_dt_abate":"2024-03-05","in_nr_sequencial":12,"in_nr_lote_abate":"3187-7","in_nr_lado":2})"},
        MapaCase{
            "correlacionamento",
            "SELECT 'NF 1; NF 2'::varchar(40) AS forn_nfs, 9.75::double precision AS nr_sequencial",
            correlacionamento,
            R"({"v_dt_abate":null,"v_forn_cpf_cnpj":"","v_forn_ie":"","v_forn_nfes":"NF\u00201\u003B\u0020NF\u00202",)"
            R"("v_nr_lote_abate":"","v_nr_sequencial":10,"v_nr_sequencial_final":0,"v_nr_escala_abate":0})"},
        MapaCase{"correlacionamentoCompleto",
                 "SELECT timestamp '2024-03-05 00:00:00' AS data_abate,"
                 "       '12.345.678/0001-90'::varchar(18) AS st_forn_cpf_cnpj, 'ISENTO'::varchar(20) AS "
                 "st_forn_ie,"
                 "       'NF 1'::varchar(40) AS forn_nfs, '3187-7'::varchar(20) AS nr_lote_abate,"
                 "       12 AS nr_sequencial, 40 AS nr_sequencial_final, 551 AS id_escala_abate",
                 correlacionamento,
                 R"({"v_dt_abate":"2024-03-05","v_forn_cpf_cnpj":"12.345.678/0001-90","v_forn_ie":"ISENTO",)"
                 R"("v_forn_nfes":"NF\u00201","v_nr_lote_abate":"3187-7","v_nr_sequencial":12,)"
                 R"("v_nr_sequencial_final":40,"v_nr_escala_abate":551})"}),
    [](const auto& p) { return std::string(p.param.nome); });

using MapeamentoDbTest = EcoTraceTest;

TEST_F(MapeamentoDbTest, ArrayHasOneObjectPerRowAndLeavesTheDatasetAtItsEnd) {
    auto q = consulta("SELECT n AS sequencia, n AS carcaca FROM generate_series(1, 3) AS n");
    // Starting from the last row shows that the array is built from the first row regardless of
    // where the cursor was; three objects are still expected.
    q->last();
    EXPECT_EQ(DataSetParaJSONArray(q.get(), mapasJSON().MAPA_ATUALIZA_PESO),
              R"([{"in_dt_abate":null,"in_nr_sequencial":1,"in_nr_banda":1,"in_peso":0},)"
              R"({"in_dt_abate":null,"in_nr_sequencial":2,"in_nr_banda":2,"in_peso":0},)"
              R"({"in_dt_abate":null,"in_nr_sequencial":3,"in_nr_banda":3,"in_peso":0}])");
    EXPECT_TRUE(q->eof());
    // An empty dataset and a missing one are told apart: no rows give the valid array "[]", a null
    // pointer gives an empty string, which is not JSON at all.
    auto vazia = consulta("SELECT 1 AS sequencia WHERE false");
    EXPECT_EQ(DataSetParaJSONArray(vazia.get(), mapasJSON().MAPA_ATUALIZA_PESO), "[]");
    EXPECT_EQ(DataSetParaJSONArray(nullptr, mapasJSON().MAPA_ATUALIZA_PESO), "");
    EXPECT_EQ(DataSetParaJSONObjeto(nullptr, mapasJSON().MAPA_ATUALIZA_PESO), "");
}

TEST_F(MapeamentoDbTest, ObjectDoesNotMoveTheDatasetAndTakesTheInvoiceArray) {
    auto q = consulta("SELECT n AS sequencia FROM generate_series(1, 3) AS n");
    // Moves from row 1 to row 2, so the 2 in the body proves that the current row was used and not
    // the first.
    q->next();
    const QString corpo =
        DataSetParaJSONObjeto(q.get(), mapasJSON().MAPA_CANCELA_PESO, R"([{"chave":"1 2"}])", true);
    EXPECT_EQ(corpo, R"({"in_dt_abate":null,"in_nr_sequencial":2,"in_nr_banda":0,"in_nr_lote_abate":"",)"
                     R"("notas_fiscais":[{"chave":"1\u00202"}]})");
    // recNo() counts from zero here, so 1 is still the second row. Callers that loop over the
    // dataset rely on this call leaving the cursor alone.
    EXPECT_EQ(q->recNo(), 1);
    // The invoice argument has to be a JSON array; valid JSON of another kind, such as an object,
    // is refused with ErroJson.
    EXPECT_THROW(DataSetParaJSONObjeto(q.get(), mapasJSON().MAPA_CANCELA_PESO, "{}", true), ErroJson);
}

// A missing or null nr_banda falls back to 0, but text that is no number is an error. It surfaces
// as DatabaseError and not as ErroJson, so a caller that catches just the traceability errors
// would let it through.
TEST_F(MapeamentoDbTest, ValueThatDoesNotConvertRaisesTheDataLayersError) {
    auto q = consulta("SELECT 'abc'::varchar(3) AS nr_banda");
    EXPECT_THROW(DataSetParaJSONObjeto(q.get(), mapasJSON().MAPA_CLASSIFICACAO_ABATE), data::DatabaseError);
}

// The schedule body differs from the mapped ones above: it is an array holding one object, spaces
// and accents are written plainly, and the invoices sit inside that object. Two invoice rows give
// two entries, and numero is "" because the query has no such column.
TEST_F(MapeamentoDbTest, SchedulePayloadUndoesTheEscapesAndGivesNothingWithoutRows) {
    auto escala = consulta(
        "SELECT 'OP 7'::varchar(10) AS numero_ordem_producao, date '2024-03-05' AS data_abate,"
        "       'Associação São João'::varchar(60) AS nome_produtor, 22 AS quantidade");
    auto notas =
        consulta("SELECT 'K' || n AS chave_acesso, n::varchar AS serie FROM generate_series(1, 2) AS n");
    const QString corpo = montaJsonEscalaAbate(escala.get(), notas.get());
    EXPECT_EQ(
        corpo,
        QString::fromUtf8(
            R"([{"nr_op":"OP 7","dt_abate":"2024-03-05","cnpj_emp_destino":"","faz_nome":"",)"
            R"("faz_num_car":"","faz_num_incra":"","faz_num_lar_lau":"","faz_num_licenca_ambiental":"",)"
            R"("faz_num_licenca_operacao":"","faz_num_nirf":"","faz_num_sisbov":"","faz_endereco":"",)"
            R"("faz_cidade":"","faz_estado":"","faz_cep":"","nr_lote_abate":"","nr_escala_abate":"",)"
            R"("nr_seq_abate":"","nr_currais":"","mercado":"","qtde":22,"tipo_animal":"","gtas":"",)"
            R"("prod_nome_razaosocial":"Associação São João","prod_cpf_cnpj":"","prod_num_ie":"",)"
            R"("prod_rg":"","prod_rg_orgaoemissor":"","prod_dt_nascimento":null,"prod_endereco":"",)"
            R"("prod_cidade":"","prod_estado":"","prod_cep":"","prod_email":"",)"
            R"("dt_alteracao_escala":null,"id_monitoramento":"",)"
            R"("notas_fiscais":[{"chave":"K1","numero":"","serie":"1"},{"chave":"K2","numero":"","serie":"2"}]}])"));
    // Without invoices the member stays, as an empty array.
    auto semNotas = consulta("SELECT 1 AS serie WHERE false");
    EXPECT_TRUE(montaJsonEscalaAbate(escala.get(), semNotas.get()).contains(R"("notas_fiscais":[])"));
    // Without a schedule row the result is an empty string even though an invoice dataset is
    // passed. The schedule operation depends on this to know that there is nothing to post.
    auto semEscala = consulta("SELECT 1 AS quantidade WHERE false");
    EXPECT_EQ(montaJsonEscalaAbate(semEscala.get(), notas.get()), "");
}

}  // namespace
}  // namespace korva::traceability::test
