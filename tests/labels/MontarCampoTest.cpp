/*
 * Checks the SQL text that turns a layout's fields into one rendering statement, by comparing
 * strings without running them. Each field becomes a padded column expression or is left out,
 * depending on its kind and the type of its source column. Those expressions are joined into a
 * SELECT that wraps the layout's own statement, which may itself be wrapped first by a filter on
 * pieces.
 */
#include "labels/MontarCampo.h"

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

using data::FieldType;

struct Caso {
    const char* nome;
    // In order: the record number that becomes the alias (3 gives X3), C for a constant or V for a
    // column, the content, the format and the width.
    CampoLayout campo;
    FieldType tipo;
    const char* esperado;  // nullptr: the field is left out
};

class ExpressaoCampoTest : public ::testing::TestWithParam<Caso> {};

TEST_P(ExpressaoCampoTest, BuildsThePaddedColumn) {
    const Caso& c = GetParam();
    const auto expressao = expressaoCampo(c.campo, c.tipo);
    if (!c.esperado) {
        EXPECT_FALSE(expressao.has_value()) << expressao.value_or(QString()).toStdString();
        return;
    }
    // Ends the test here when the field was left out, since reading an empty optional below would
    // be undefined.
    ASSERT_TRUE(expressao.has_value());
    EXPECT_EQ(*expressao, QString::fromUtf8(c.esperado));
}

// The inner NULLIF makes an empty text NULL, so RPAD yields NULL and not a run of blanks. RPAD
// also cuts: ^FDD'AVILA has 10 characters and gets one blank at width 11, while a longer text
// would lose its end. A NULL width makes the whole column NULL. Numbers are trimmed because
// to_char pads them, dates are not.
INSTANTIATE_TEST_SUITE_P(
    Campos, ExpressaoCampoTest,
    ::testing::Values(Caso{"constant_quotes_doubled",
                           {"3", "C", "^FDD'AVILA", "", 11},
                           FieldType::Unknown,
                           "NULLIF(RPAD(NULLIF('^FDD''AVILA', ''), 11), '') AS X3"},
                      Caso{"number",
                           {"1", "V", "PESO", "9G999D99", 8},
                           FieldType::Float,
                           "NULLIF(RPAD(NULLIF(TRIM(korva.to_char(\"PESO\"::numeric, '9G999D99', "
                           "'NLS_NUMERIC_CHARACTERS='',.''')), ''), 8), '') AS X1"},
                      Caso{"small_integer_is_a_number",
                           {"2", "V", "Q", "FM90", 2},
                           FieldType::Int16,
                           "NULLIF(RPAD(NULLIF(TRIM(korva.to_char(\"Q\"::numeric, 'FM90', "
                           "'NLS_NUMERIC_CHARACTERS='',.''')), ''), 2), '') AS X2"},
                      Caso{"date_time_not_trimmed",
                           {"7", "V", "DATA_ABATE", "DD/MM/YYYY", 10},
                           FieldType::DateTime,
                           "NULLIF(RPAD(NULLIF(TO_CHAR(\"DATA_ABATE\", 'DD/MM/YYYY'), ''), 10), '') AS X7"},
                      Caso{"text",
                           {"5", "V", "Peca", "", 15},
                           FieldType::String,
                           "NULLIF(RPAD(NULLIF(\"Peca\"::text, ''), 15), '') AS X5"},
                      Caso{"identifier_quotes_doubled",
                           {"5", "V", "A\"B", "", 1},
                           FieldType::String,
                           "NULLIF(RPAD(NULLIF(\"A\"\"B\"::text, ''), 1), '') AS X5"},
                      Caso{"null_width",
                           {"1", "C", "X", "", QVariant()},
                           FieldType::Unknown,
                           "NULLIF(RPAD(NULLIF('X', ''), NULL), '') AS X1"},
                      Caso{"bigint_skipped", {"1", "V", "N", "", 3}, FieldType::Int64, nullptr},
                      Caso{"unconstrained_numeric_skipped", {"1", "V", "N", "", 3}, FieldType::Bcd, nullptr},
                      // text of unbounded length (substr, ||, literals) is text like varchar
                      Caso{"unbounded_text",
                           {"4", "V", "CRACHA", "", 4},
                           FieldType::Memo,
                           "NULLIF(RPAD(NULLIF(\"CRACHA\"::text, ''), 4), '') AS X4"},
                      Caso{"boolean_skipped", {"1", "V", "N", "", 3}, FieldType::Boolean, nullptr},
                      Caso{"bytea_skipped", {"1", "V", "N", "", 3}, FieldType::Bytes, nullptr},
                      Caso{"time_skipped", {"1", "V", "N", "", 3}, FieldType::Time, nullptr}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// The first column brings the SELECT, later ones a comma. With no column at all, the statement
// still selects a NULL, so it stays valid and gives one row for each row of the layout.
TEST(MontarCampo, StatementIsBuiltColumnByColumn) {
    QString sql;
    acrescentarColuna(sql, "A AS X1");
    acrescentarColuna(sql, "B AS X2");
    EXPECT_EQ(sql, "SELECT A AS X1, B AS X2");
    EXPECT_EQ(sqlRenderizacao(sql, "F"), "SELECT A AS X1, B AS X2\n   FROM (F\n) R");
    EXPECT_EQ(sqlRenderizacao("", "F"), "SELECT NULL LINHA FROM (F\n) R");
}

// The unquoted ORIGEM is folded to lower case by the server and so finds the layout's origem
// column. The line break before the closing parenthesis keeps a trailing -- comment in the
// layout's statement from swallowing it.
TEST(MontarCampo, PieceFilterWrapsTheLayoutStatement) {
    EXPECT_EQ(sqlFiltroPecas("SELECT 1 origem", "1,3"),
              "SELECT T.*\nFROM (\nSELECT 1 origem\n ) T\n WHERE ORIGEM IN (1,3)");
}

}  // namespace
}  // namespace korva::labels
