#include "labels/LinhasEtiqueta.h"

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

TEST(LinhasEtiqueta, KeyIsTheNameUpToTheFirstUnderscore) {
    EXPECT_EQ(chaveColuna("x1"), "x1");
    EXPECT_EQ(chaveColuna("X1_2"), "X1");
    EXPECT_EQ(chaveColuna("X10_1_3"), "X10");
    EXPECT_EQ(chaveColuna("_a"), "");
}

TEST(LinhasEtiqueta, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(aparar(QString::fromUtf8(" \t\x01^FDA B\r\n ")), "^FDA B");
    EXPECT_EQ(aparar("   "), "");
    EXPECT_EQ(aparar(QString::fromUtf8("\u00A0x")), QString::fromUtf8("\u00A0x"));  // not a control character
}

struct Caso {
    const char* nome;
    QStringList colunas;
    std::vector<QStringList> linhas;
    QStringList esperado;
};

class PassadaTest : public ::testing::TestWithParam<Caso> {};

TEST_P(PassadaTest, GroupsColumnsIntoLines) {
    EXPECT_EQ(linhasDaPassada(GetParam().colunas, GetParam().linhas), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PassadaTest,
    ::testing::Values(
        Caso{"one_record_one_row", {"x1", "x1"}, {{"^FO ", "A  "}}, {"^FO A"}},
        Caso{"two_records_one_row", {"x1", "x1", "x2"}, {{"^XA", "B ", " ^XZ"}}, {"^XAB", "^XZ"}},
        // the record key carries into the next row: it starts with an empty line
        Caso{"two_records_two_rows", {"x1", "x2"}, {{"A", "B"}, {"C", "D"}}, {"A", "B", "", "C", "D"}},
        // one record only: nothing carried, no empty line
        Caso{"one_record_two_rows", {"x1", "x1"}, {{"A", "1"}, {"B", "2"}}, {"A1", "B2"}},
        // renamed repeated columns keep their record
        Caso{"renamed_columns", {"X1", "X1_1", "X2", "X2_1"}, {{"a", "b", "c", "d"}}, {"ab", "cd"}},
        // a NULL column is an empty text and shortens its line
        Caso{"null_value", {"x1", "x1", "x1"}, {{"^FD", "", "^FS"}}, {"^FD^FS"}},
        // a statement with no field: one empty line per row
        Caso{"no_field", {"linha"}, {{""}, {""}}, {"", ""}}, Caso{"no_rows", {"x1"}, {}, {}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(LinhasEtiqueta, RowByRowGivesTheSameLinesAsAPass) {
    AgrupadorLinhas agrupador({"x1", "x2"});
    EXPECT_EQ(agrupador.linhasDaLinha({"A", "B"}), QStringList({"A", "B"}));
    EXPECT_EQ(agrupador.linhasDaLinha({"C", "D"}), QStringList({"", "C", "D"}));
}

}  // namespace
}  // namespace korva::labels
