/*
 * Checks how column values go into the <<NAME>> placeholders of a label template. A table of cases
 * runs each text through the plain replacement and then the UNICODE one, and a second test checks
 * the step before them, which turns a column name from the server into the name its placeholder
 * carries.
 */
#include "labels/Marcadores.h"

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

struct Caso {
    const char* nome;
    const char* texto;
    const char* coluna;
    const char* valor;
    const char* esperado;
};

class MarcadorTest : public ::testing::TestWithParam<Caso> {};

// Both replacements run on every case, so each row also proves that the one it is not about leaves
// the text alone.
TEST_P(MarcadorTest, ReplacesWhenTheColumnsOwnCaseIsThere) {
    const Caso& c = GetParam();
    QString texto = QString::fromUtf8(c.texto);
    texto = substituirMarcador(texto, QString::fromUtf8(c.coluna), QString::fromUtf8(c.valor));
    texto = substituirMarcadorUnicode(texto, QString::fromUtf8(c.coluna), QString::fromUtf8(c.valor));
    EXPECT_EQ(texto, QString::fromUtf8(c.esperado));
}

// UNICODE values are hex digits, four to a character with the low byte first: E300 is U+00E3, ã,
// and 4100 is U+0041, A. In 41004 the fifth digit completes no character and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Casos, MarcadorTest,
    ::testing::Values(Caso{"every_occurrence", "^FD<<PECA>>^FS<<PECA>>", "PECA", "TRASEIRO",
                           "^FDTRASEIRO^FSTRASEIRO"},
                      Caso{"lower_case_alone_stays", "^FD<<peca>>^FS", "PECA", "X", "^FD<<peca>>^FS"},
                      Caso{"lower_case_goes_with_exact", "<<peca>> <<PECA>>", "PECA", "X", "X X"},
                      Caso{"empty_value", "[<<BANDA>>]", "BANDA", "", "[]"},
                      Caso{"unicode_letter_a", "<<UNICODE P>>", "P", "4100", "A"},
                      Caso{"unicode_a_tilde", "S<<UNICODE P>>O", "P", "E300", "SãO"},
                      Caso{"unicode_odd_digit_ignored", "<<UNICODE P>>", "P", "41004", "A"},
                      Caso{"unicode_lower_alone_stays", "<<unicode P>>", "P", "4100", "<<unicode P>>"},
                      Caso{"other_column", "<<PECA>>", "PESO", "1", "<<PECA>>"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// What PostgreSQL answers for a column, and the name its placeholder is written with.
TEST(NomeNoModelo, LowerCaseNamesAreTheUpperCaseOnesOthersStayAsWritten) {
    // Column name first, expected placeholder name second. A name with any upper-case letter must
    // have been quoted in the statement, so Peso stays Peso and is not raised to PESO.
    const std::pair<const char*, const char*> casos[] = {
        {"cracha", "CRACHA"},            // AS CRACHA, folded to lower case by the server
        {"cod_barras2", "COD_BARRAS2"},  // digits and underscores do not count
        {"peça", "PEÇA"},
        {"CRACHA", "CRACHA"},  // AS "CRACHA"
        {"Peso", "Peso"},      // AS "Peso"
    };
    for (const auto& [coluna, marcador] : casos)
        EXPECT_EQ(nomeNoModelo(QString::fromUtf8(coluna)), QString::fromUtf8(marcador)) << coluna;
}

}  // namespace
}  // namespace korva::labels
