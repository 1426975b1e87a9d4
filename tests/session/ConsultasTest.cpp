/*
 * Runs the query helpers against a live test connection: finding one value in a table, writing and
 * clearing keyed rows in korva.clausula_in, reading a configuration column, and asking for the
 * user, the company and the server's time. The lookups use a small table that the fixture creates
 * before each test. Effects are checked with plain SQL through scalar, apart from the helper under
 * test, and exec prepares the data.
 */
#include "data/DatabaseError.h"
#include "session/ClausulaIn.h"
#include "session/Consultas.h"
#include "support/TestDatabase.h"

namespace korva::session {
namespace {

class ConsultasTest : public test::DatabaseTest {
  protected:
    // The base SetUp has to run first, since the statements below need the database it prepares.
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(
            "CREATE TABLE public.especie (id numeric(8,0) PRIMARY KEY, descricao varchar(40), ativo "
            "numeric(1,0))");
        // One active row, one inactive and one with a null description: the lookups below need
        // each of these to tell their results apart.
        exec("INSERT INTO public.especie VALUES (1, 'BOI', 1), (2, 'VACA', 0), (3, NULL, 1)");
    }
};

TEST_F(ConsultasTest, BuscaValorStatementLines) {
    // The extra condition is put in parentheses, so an OR inside it could not loosen the test on
    // the key. The key itself is not in the text; :1 marks its place.
    EXPECT_EQ(textoBuscaValor("T", "R", "K", ""), QStringList({"SELECT R FROM T WHERE K = :1"}));
    EXPECT_EQ(textoBuscaValor("T", "R", "K", "ATIVO = 1"),
              QStringList({"SELECT R FROM T WHERE K = :1", "AND (ATIVO = 1)"}));
}

TEST_F(ConsultasTest, BuscaValorFindsTextNullOrNothing) {
    EXPECT_EQ(F_BuscaValor(connection_, "public.especie", "DESCRICAO", "ID", 1).toString(), "BOI");
    EXPECT_EQ(
        F_BuscaValor(connection_, "public.especie", "ID", "DESCRICAO", QStringLiteral("BOI")).toString(),
        "1");
    // only active rows count with the extra condition
    EXPECT_TRUE(F_BuscaValor(connection_, "public.especie", "DESCRICAO", "ID", 2, "ATIVO = 1").isNull());
    // The same row without the condition is found, so the null above came from ATIVO = 1 and not
    // from a missing row.
    EXPECT_EQ(F_BuscaValor(connection_, "public.especie", "DESCRICAO", "ID", 2).toString(), "VACA");
    // no row: null; a null column: empty text
    EXPECT_TRUE(F_BuscaValor(connection_, "public.especie", "DESCRICAO", "ID", 99).isNull());
    // Callers can tell the two cases apart with isNull: true means no row, while a row with a null
    // column gives a non-null empty text.
    const QVariant empty = F_BuscaValor(connection_, "public.especie", "DESCRICAO", "ID", 3);
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.toString(), "");
    // an empty key is NULL and finds nothing, as in the ERP's original database
    EXPECT_TRUE(F_BuscaValor(connection_, "public.especie", "ID", "DESCRICAO", QString()).isNull());
    // a key with a quote is data, never SQL
    EXPECT_TRUE(F_BuscaValor(connection_, "public.especie", "ID", "DESCRICAO", QStringLiteral("x' OR '1'='1"))
                    .isNull());
}

struct KindCase {
    const char* name;
    QVariant value;
    const char* column;  // nullptr: refused
};

class GravaClausulaInTest : public test::DatabaseTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GravaClausulaInTest, WritesTheColumnOfTheValuesKind) {
    const KindCase& c = GetParam();
    // Starts from no rows under key 1, so the counts below measure this call alone.
    ApagaClausulaIn(connection_, 1);
    if (!c.column) {
        try {
            GravaClausulaIn(connection_, 1, c.value);
            FAIL() << "accepted " << c.name;
        } catch (const data::DatabaseError& e) {
            // The message is part of the contract, accent included, and the count after it shows
            // that a refused value leaves no row behind.
            EXPECT_EQ(e.message(), QString::fromUtf8("Tipo de dado inválido!"));
        }
        EXPECT_EQ(scalar("SELECT count(*) FROM korva.clausula_in WHERE chave = 1").toInt(), 0);
        return;
    }
    GravaClausulaIn(connection_, 1, c.value);
    // The column name goes in as text because SQL cannot bind an identifier as a parameter; it
    // comes from the table of cases below.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM korva.clausula_in WHERE chave = 1 AND %1 IS NOT NULL")
                   .arg(c.column))
            .toInt(),
        1);
    ApagaClausulaIn(connection_, 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM korva.clausula_in WHERE chave = 1").toInt(), 0);
}

// The QVariant's type decides, not its value: 42 as an int goes to numero, while 5 as a 64-bit or
// an unsigned integer is refused. Text goes to caracter, whether it comes as QString or as
// QByteArray.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GravaClausulaInTest,
    ::testing::Values(KindCase{"int16", QVariant::fromValue<short>(3), "numero"},
                      KindCase{"int32", QVariant(42), "numero"},
                      KindCase{"single", QVariant::fromValue<float>(1.5f), "numero"},
                      KindCase{"double", QVariant(2.25), "numero"},
                      KindCase{"byte", QVariant::fromValue<uchar>(7), "numero"},
                      KindCase{"dateTime", QVariant(QDateTime(QDate(2026, 12, 15), QTime(0, 0))), "data"},
                      KindCase{"string", QVariant(QStringLiteral("ABC")), "caracter"},
                      KindCase{"ansiString", QVariant(QByteArray("ABC")), "caracter"},
                      KindCase{"boolean", QVariant(true), nullptr},
                      KindCase{"int64", QVariant(qlonglong(5)), nullptr},
                      KindCase{"uint32", QVariant(5u), nullptr}, KindCase{"null", QVariant(), nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsultasTest, ConfiguracaoReadsTheRowOrNull) {
    // Clears the table so that the first lookup meets no row and must return null.
    exec("DELETE FROM korva.config_korva");
    EXPECT_TRUE(F_Configuracao(connection_, "TIPO_SEQUENCIA_ABATE").isNull());
    exec(
        "INSERT INTO korva.config_korva (id_config_korva, tipo_sequencia_abate, ativa_log_auditoria) VALUES "
        "(1, 'E', 0)");
    EXPECT_EQ(F_Configuracao(connection_, "TIPO_SEQUENCIA_ABATE").toString(), "E");
    const QVariant flag = F_Configuracao(connection_, "ATIVA_LOG_AUDITORIA");
    // The type is checked as well as the value: the flag has to arrive as an int, not as text or a
    // double.
    EXPECT_EQ(flag.typeId(), QMetaType::Int);
    EXPECT_EQ(flag.toInt(), 0);
}

TEST_F(ConsultasTest, UserCompanyAndServerTime) {
    EXPECT_EQ(F_UsuarioBanco(connection_), scalar("SELECT upper(session_user)").toString());
    // Until a company is set the answer is 0, not an error; after the call with 3 it is 3.
    EXPECT_EQ(F_EmpresaAtual(connection_), 0);
    exec("SELECT korva.pkg_korva_set_empresa(3)");
    EXPECT_EQ(F_EmpresaAtual(connection_), 3);
    const QDateTime now = F_DataServidor(connection_);
    EXPECT_TRUE(now.isValid());
    // The server's time comes in whole seconds, with the fraction removed.
    EXPECT_EQ(now.time().msec(), 0);
}

}  // namespace
}  // namespace korva::session
