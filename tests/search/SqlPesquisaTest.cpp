/*
 * Checks the text of the SQL fragments built for a column search: a condition made from an
 * operator and a value, the WHERE line around it, the ORDER BY line, and the replacement of both
 * lines inside a statement held as a list of lines. Two parameterized suites feed rows of input
 * and expected text to Predicado and linhaWhere; the other tests call the functions on literals.
 * Whole strings are compared, so spacing counts, down to the blank that closes each condition. No
 * database is opened here.
 */
#include "search/SqlPesquisa.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korva::search {
namespace {

// Plain const char* members let a row be written inline as an aggregate; the test body decodes
// them as UTF-8.
struct CasoPredicado {
    const char* operador;
    const char* valor;
    const char* esperado;
};

class PredicadoTest : public ::testing::TestWithParam<CasoPredicado> {};

TEST_P(PredicadoTest, GivesTheConditionWithTheQuotedLiteral) {
    const CasoPredicado& c = GetParam();
    EXPECT_EQ(Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor)),
              QString::fromUtf8(c.esperado));
}

// The operator decides where the % goes: both sides for Contendo, after the value for Iniciado,
// before it for Finalizado. "  ABC " gives 'ABC%' because the blanks around the value are dropped
// before the wildcard is added. A value of two quotes becomes six: each is doubled, which makes
// four, and the literal's own pair goes around them. A backslash passes through as it is, so only
// the quote after it is doubled.
INSTANTIATE_TEST_SUITE_P(
    Operadores, PredicadoTest,
    ::testing::Values(CasoPredicado{"Contendo", "ABC", "LIKE '%ABC%' ESCAPE '' "},
                      CasoPredicado{"Iniciado", "  ABC ", "LIKE 'ABC%' ESCAPE '' "},
                      CasoPredicado{"Finalizado", "ABC", "LIKE '%ABC' ESCAPE '' "},
                      CasoPredicado{"=", "12", "= '12' "}, CasoPredicado{"<", "12", "< '12' "},
                      CasoPredicado{"<=", "12", "<= '12' "}, CasoPredicado{">", "12", "> '12' "},
                      CasoPredicado{">=", "12", ">= '12' "}, CasoPredicado{"<>", "12", "<> '12' "},
                      // the value's quotes are doubled; its % and _ keep their LIKE meaning
                      CasoPredicado{"Contendo", "D'AGUA", "LIKE '%D''AGUA%' ESCAPE '' "},
                      CasoPredicado{"Iniciado", "10%_", "LIKE '10%_%' ESCAPE '' "},
                      CasoPredicado{"=", "x'; DELETE FROM t; --", "= 'x''; DELETE FROM t; --' "},
                      CasoPredicado{"=", "''", "= '''''' "}, CasoPredicado{"=", "a\\'b", "= 'a\\''b' "},
                      CasoPredicado{"Contendo", "", "LIKE '%%' ESCAPE '' "}),
    [](const ::testing::TestParamInfo<CasoPredicado>& caso) { return "caso" + std::to_string(caso.index); });

// An operator that is not one of the known words throws instead of being copied into the SQL. Even
// LIKE is refused, although it is valid SQL: the caller has to ask for it through words such as
// Contendo.
TEST(Predicado, AnUnknownOperatorIsRefused) {
    EXPECT_THROW(Predicado("LIKE", "x"), std::invalid_argument);
    EXPECT_THROW(Predicado("; DROP", "x"), std::invalid_argument);
}

// One call of linhaWhere: tipo decides how the column is turned into text, modo which case
// function wraps it and how the value's letters change.
struct CasoWhere {
    const char* coluna;
    data::FieldType tipo;
    ModoCaixa modo;
    const char* operador;
    const char* valor;
    const char* esperado;
};

class LinhaWhereTest : public ::testing::TestWithParam<CasoWhere> {};

TEST_P(LinhaWhereTest, BuildsTheExpressionByCaseMode) {
    const CasoWhere& c = GetParam();
    EXPECT_EQ(linhaWhere(QString::fromUtf8(c.coluna), c.tipo, c.modo, QString::fromUtf8(c.operador),
                         QString::fromUtf8(c.valor)),
              QString::fromUtf8(c.esperado));
}

// Column and value change case together, or they could not match: Maiusculas pairs Upper with ABC,
// Minusculas pairs Lower with água, accent included. The conversion to text goes inside the case
// function, as in Upper(CAST("Código" AS text)). For a DateTime column the SQL picks the mask row
// by row, so a value at 00:00 is written as the date alone and others carry their time.
INSTANTIATE_TEST_SUITE_P(
    Modos, LinhaWhereTest,
    ::testing::Values(
        CasoWhere{"Descrição", data::FieldType::String, ModoCaixa::Maiusculas, "Iniciado", "abc",
                  "WHERE Upper(\"Descrição\") LIKE 'ABC%' ESCAPE '' "},
        CasoWhere{"descricao", data::FieldType::String, ModoCaixa::Minusculas, "=", "ÁGUA",
                  "WHERE Lower(\"descricao\") = 'água' "},
        CasoWhere{"descricao", data::FieldType::String, ModoCaixa::Identico, "Contendo", "Ab",
                  "WHERE \"descricao\" LIKE '%Ab%' ESCAPE '' "},
        // a number column is read as text where text is needed, and compared as it is otherwise
        CasoWhere{"Código", data::FieldType::Int32, ModoCaixa::Identico, "=", "7", "WHERE \"Código\" = '7' "},
        CasoWhere{"Código", data::FieldType::Int32, ModoCaixa::Identico, "Iniciado", "7",
                  "WHERE CAST(\"Código\" AS text) LIKE '7%' ESCAPE '' "},
        CasoWhere{"Código", data::FieldType::Int32, ModoCaixa::Maiusculas, "=", "7",
                  "WHERE Upper(CAST(\"Código\" AS text)) = '7' "},
        // dates are read as the grid shows them; compared as they are otherwise
        CasoWhere{"Abate", data::FieldType::Date, ModoCaixa::Maiusculas, "Contendo", "15/12",
                  "WHERE Upper(to_char(\"Abate\", 'DD/MM/YYYY')) LIKE '%15/12%' ESCAPE '' "},
        CasoWhere{"Abate", data::FieldType::DateTime, ModoCaixa::Identico, "Iniciado", "15/12/2026",
                  "WHERE to_char(\"Abate\", CASE WHEN \"Abate\"::time = '00:00' THEN "
                  "'DD/MM/YYYY' ELSE 'DD/MM/YYYY HH24:MI:SS' END) LIKE '15/12/2026%' ESCAPE '' "},
        CasoWhere{"Abate", data::FieldType::Date, ModoCaixa::Identico, "<", "15/12/2026",
                  "WHERE \"Abate\" < '15/12/2026' "},
        // embedded double quotes of a column name are doubled
        CasoWhere{"a\"b", data::FieldType::String, ModoCaixa::Identico, "=", "x", "WHERE \"a\"\"b\" = 'x' "}),
    [](const ::testing::TestParamInfo<CasoWhere>& caso) { return "caso" + std::to_string(caso.index); });

// The double quote inside the name is doubled, so the DESC typed after it stays part of one quoted
// identifier and sets no direction.
TEST(LinhaOrderBy, QuotesTheColumn) {
    EXPECT_EQ(linhaOrderBy("Descrição"), "ORDER BY \"Descrição\"");
    EXPECT_EQ(linhaOrderBy("x\" DESC; --"), "ORDER BY \"x\"\" DESC; --\"");
}

TEST(Marcadores, ConditionAndOrderReplaceTheirPredecessorsAndKeepEachOther) {
    QStringList linhas{"SELECT * FROM (", "SELECT 1 AS a", ") T", kMarcadorWhere, kMarcadorOrderBy};
    // Setting the order first means the condition is inserted above it afterwards and pushes the
    // ORDER BY marker one line down; the marker has to be found again by its text, not by an
    // earlier position.
    trocarOrdem(linhas, "ORDER BY \"a\"");
    trocarCondicao(linhas, "WHERE \"a\" = '1' ");
    // The second condition must take the place of the first. Adding it instead would leave two
    // WHERE lines under one marker.
    trocarCondicao(linhas, "WHERE \"a\" = '2' ");
    EXPECT_EQ(linhas, QStringList({"SELECT * FROM (", "SELECT 1 AS a", ") T", kMarcadorWhere,
                                   "WHERE \"a\" = '2' ", kMarcadorOrderBy, "ORDER BY \"a\""}));
    trocarOrdem(linhas, "ORDER BY \"b\"");
    EXPECT_EQ(linhas.mid(3),
              QStringList({kMarcadorWhere, "WHERE \"a\" = '2' ", kMarcadorOrderBy, "ORDER BY \"b\""}));
}

TEST(Marcadores, AMarkerTypedInTheValueStaysInsideTheLiteral) {
    // The last marker line is the dialog's own: the value's text never becomes a line of its own.
    QStringList linhas{"SELECT * FROM (", "SELECT 1 AS a", ") T", kMarcadorWhere, kMarcadorOrderBy};
    // The condition line now carries comment text like a marker's, above the real ORDER BY marker,
    // so the next call has two candidates to tell apart.
    trocarCondicao(linhas, linhaWhere("a", data::FieldType::String, ModoCaixa::Identico, "=",
                                      "/* Clausula ORDER BY */"));
    trocarOrdem(linhas, linhaOrderBy("a"));
    // Replacing the condition once more shows that the line with the marker text is still taken as
    // the condition and removed whole, with the order untouched.
    trocarCondicao(linhas, linhaWhere("a", data::FieldType::String, ModoCaixa::Identico, "=", "x"));
    EXPECT_EQ(linhas.mid(3),
              QStringList({kMarcadorWhere, "WHERE \"a\" = 'x' ", kMarcadorOrderBy, "ORDER BY \"a\""}));
}

}  // namespace
}  // namespace korva::search
