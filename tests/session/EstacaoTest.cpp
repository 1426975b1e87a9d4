/*
 * Checks which name a station goes by, choosing between the one the client gives and the
 * computer's own, and how hexadecimal text is turned into characters. Name choices run on fixed
 * inputs, while the machine's real name is only checked for its length and capitals.
 */
#include "session/Estacao.h"

#include <gtest/gtest.h>

namespace korva::session {
namespace {

struct NameCase {
    const char* clientName;
    const char* expected;
};

class NomeEstacaoTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NomeEstacaoTest, ChoosesClientOrComputerName) {
    EXPECT_EQ(
        nomeEstacao(QString::fromUtf8(GetParam().clientName), QStringLiteral("balanca-07")).toStdString(),
        GetParam().expected);
}

// The length limit lies between "ABC", refused with three characters, and "abcd", taken with four.
// Blanks are trimmed and the result is in capitals, whichever name wins.
INSTANTIATE_TEST_SUITE_P(Cases, NomeEstacaoTest,
                         ::testing::Values(NameCase{"", "BALANCA-07"}, NameCase{"   ", "BALANCA-07"},
                                           NameCase{"Console", "BALANCA-07"},
                                           NameCase{"MS Sans Serif", "BALANCA-07"},
                                           NameCase{"ABC", "BALANCA-07"}, NameCase{"EST?01", "BALANCA-07"},
                                           NameCase{"ESTÿ01", "BALANCA-07"}, NameCase{"abcd", "ABCD"},
                                           NameCase{"  classif01 ", "CLASSIF01"}));

// "est?01" is kept here though the plain rule refuses a question mark, while "Console" still gives
// way to the computer's name.
TEST(NomeEstacaoEtiquetaTest, SkipsTheCharacterTest) {
    EXPECT_EQ(nomeEstacaoEtiqueta(QStringLiteral("est?01"), QStringLiteral("pc")), "EST?01");
    EXPECT_EQ(nomeEstacaoEtiqueta(QStringLiteral("Console"), QStringLiteral("pc")), "PC");
}

TEST(NomeComputadorTest, AtMostFifteenCharacters) {
    EXPECT_LE(nomeComputador().size(), 15);
    EXPECT_EQ(F_NomeEstacao(), F_NomeEstacao().toUpper());
}

TEST(HexParaTextoTest, Utf16LittleEndianPairs) {
    // Low byte first: 41 00 is the code unit 0x0041, "A".
    EXPECT_EQ(F_HexParaTexto("4100"), "A");
    EXPECT_EQ(F_HexParaTexto("E300"), QString::fromUtf8("ã"));
    EXPECT_EQ(F_HexParaTexto("e300e700"), QString::fromUtf8("ãç"));
    EXPECT_EQ(F_HexParaTexto(""), "");
    EXPECT_EQ(F_HexParaTexto("41"), "");         // half a code unit
    EXPECT_EQ(F_HexParaTexto("4100ZZ00"), "A");  // a malformed pair stops the conversion
}

}  // namespace
}  // namespace korva::session
