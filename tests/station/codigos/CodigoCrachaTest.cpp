/*
 * Checks how badge labels and value codes are read, on plain text without reader or screen. A
 * reader packet is filtered, classified and, if it is a badge, split into badge, label date and
 * band; the date stays text until one of two parsers, a strict and a lenient one, turns it into a
 * day. Text typed in the badge field takes another path, which also prepares the badge for the
 * lookup and reports letters as a conversion error. The identification method decides on both
 * paths whether the code is cut by position or taken whole.
 */
#include "station/codigos/CodigoCracha.h"

#include <gtest/gtest.h>

#include <string>

namespace korva::station {
namespace {

// Lets results compare by content with the const char* of the tables and print as text on failure.
std::string s(const QString& texto) {
    return texto.toStdString();
}

// By position a code is four characters of badge, eight of date (ddmmyyyy) and one of band:
// 011214122026A reads as 0112, 14/12/2026 and A.
constexpr auto P = MetodoIdentificacao::Posicional;
// Here the whole code is the badge. It holds no date or band, so a packet takes the date handed in
// by the caller and the band is "AB".
constexpr auto C = MetodoIdentificacao::Completo;

// ---- reader packets: filter, kind, and the fields read from a badge packet

struct CasoPacote {
    // Used as the test's name by the generator at the end of the table, so it must be unique and
    // made of ASCII letters, digits and underscores.
    const char* nome;
    MetodoIdentificacao metodo;
    const char* pacote;
    const char* filtrado;
    TipoPacote tipo;
    // Read only for badge packets; "" for the others.
    const char* cracha;
    // The date as cut from the code, slashes added and nothing checked: 01121 gives "1//".
    const char* dataEtiqueta;
    const char* banda;
};

class PacoteTest : public ::testing::TestWithParam<CasoPacote> {};

// Follows the order a packet needs: filter, classify, read. The kind is judged on the filtered
// text, so XALTS is a command by the "A" that survives the filter.
TEST_P(PacoteTest, FiltersClassifiesAndReads) {
    const CasoPacote& c = GetParam();
    const QString filtrado = filtrarPacote(QString::fromUtf8(c.pacote));
    EXPECT_EQ(s(filtrado), c.filtrado);
    EXPECT_EQ(tipoPacote(filtrado), c.tipo);
    // Commands and empty packets have no badge fields; their rows leave them "".
    if (c.tipo != TipoPacote::Cracha)
        return;
    // The date is that of the screen. It must show up under the complete method alone; in a
    // positional row it would mean the label's own date was lost.
    const LeituraPacote leitura = lerPacote(filtrado, c.metodo, QStringLiteral("03/02/2026"));
    EXPECT_EQ(s(leitura.cracha), c.cracha);
    EXPECT_EQ(s(leitura.dataEtiqueta), c.dataEtiqueta);
    EXPECT_EQ(s(leitura.banda), c.banda);
}

// The filter keeps ASCII digits and the capitals A and B. Separators vanish before positions are
// counted, so "0112-1412 2026-A" still has its band at 13. A lower-case b or a C is dropped too,
// which leaves twelve characters and so both bands, "AB". What remains is a badge if it starts
// with a digit, a command if it starts with a letter, and empty otherwise. Short codes are still
// badges, with whatever parts they reach.
INSTANTIATE_TEST_SUITE_P(
    Pacotes, PacoteTest,
    ::testing::Values(
        CasoPacote{"band_a", P, "011214122026A", "011214122026A", TipoPacote::Cracha, "0112", "14/12/2026",
                   "A"},
        CasoPacote{"band_b", P, "011214122026B", "011214122026B", TipoPacote::Cracha, "0112", "14/12/2026",
                   "B"},
        CasoPacote{"digit_at_13_is_both_bands", P, "0112141220265", "0112141220265", TipoPacote::Cracha,
                   "0112", "14/12/2026", "AB"},
        CasoPacote{"other_letter_at_13_is_filtered_out", P, "011214122026C", "011214122026",
                   TipoPacote::Cracha, "0112", "14/12/2026", "AB"},
        CasoPacote{"twelve_characters", P, "011214122026", "011214122026", TipoPacote::Cracha, "0112",
                   "14/12/2026", "AB"},
        CasoPacote{"past_13_ignored", P, "011214122026BA9", "011214122026BA9", TipoPacote::Cracha, "0112",
                   "14/12/2026", "B"},
        CasoPacote{"separators_and_line_break", P, "0112-1412 2026-A\r\n", "011214122026A",
                   TipoPacote::Cracha, "0112", "14/12/2026", "A"},
        CasoPacote{"lower_case_band_dropped", P, "0112x1412y2026b", "011214122026", TipoPacote::Cracha,
                   "0112", "14/12/2026", "AB"},
        CasoPacote{"non_ascii_digits_dropped", P, "0112\u0661\u0664", "0112", TipoPacote::Cracha, "0112",
                   "//", "AB"},
        CasoPacote{"short_code", P, "01121", "01121", TipoPacote::Cracha, "0112", "1//", "AB"},
        CasoPacote{"very_short_code", P, "01", "01", TipoPacote::Cracha, "01", "//", "AB"},
        CasoPacote{"complete_method_whole_code_screen_date", C, "12345-A\r\n", "12345A", TipoPacote::Cracha,
                   "12345A", "03/02/2026", "AB"},
        CasoPacote{"command_filters_to_a_letter", P, "XALTS", "A", TipoPacote::Comando, "", "", ""},
        CasoPacote{"command_starting_with_b", P, "B12", "B12", TipoPacote::Comando, "", "", ""},
        CasoPacote{"empty", P, "", "", TipoPacote::Vazio, "", "", ""},
        CasoPacote{"only_separators", P, " -/\r\n", "", TipoPacote::Vazio, "", "", ""},
        CasoPacote{"lower_case_command_is_nothing", P, "xalts", "", TipoPacote::Vazio, "", "", ""}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(CodigoCracha, BandIsTheUpperCaseLetterAtPosition13) {
    // The code is looked at as given, without filter or trim: a blank or a lower-case letter at 13
    // means both bands, and so does a code that ends before it.
    struct {
        const char* codigo;
        const char* banda;
    } const casos[] = {
        {"011214122026A", "A"},  {"011214122026B", "B"},  {"011214122026a", "AB"}, {"011214122026b", "AB"},
        {"011214122026C", "AB"}, {"011214122026 ", "AB"}, {"011214122026", "AB"},  {"", "AB"},
        {"0112141220A6B", "B"},  // an A elsewhere is not the band
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(s(bandaDoCodigo(QString::fromUtf8(c.codigo))), c.banda);
    }
}

TEST(CodigoCracha, OnlyAnUpperCaseCIsTheCompleteMethod) {
    // The parameter is trimmed and then compared whole, so a blank or line break around the C does
    // no harm, while "CC" and "C C" are not it. Anything else, empty included, falls back to the
    // positional method.
    struct {
        const char* parametro;
        MetodoIdentificacao metodo;
    } const casos[] = {
        {"C", C}, {" C ", C}, {"C\n", C}, {"c", P}, {"", P}, {"P", P}, {"CC", P}, {"C C", P},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parametro);
        EXPECT_EQ(metodoIdentificacao(QString::fromUtf8(c.parametro)), c.metodo);
    }
}

// ---- label date

TEST(CodigoCracha, LabelDateMustBeACalendarDayInFixedPositions) {
    // The strict reading wants exactly ten characters, digits and slashes each in their place, and
    // a day that exists: 29/02 passes in 2024 and fails in 2026. Blanks, signs and one-digit days
    // are refused even where the date would be clear, and year 0000 is no year.
    struct {
        const char* texto;
        QDate data;  // invalid: not a label date
    } const casos[] = {
        {"14/12/2026", QDate(2026, 12, 14)},
        {"01/01/2000", QDate(2000, 1, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2026", QDate()},
        {"31/02/2024", QDate()},
        {"00/12/2026", QDate()},
        {"14/13/2026", QDate()},
        {"14/00/2026", QDate()},
        {"//", QDate()},
        {"", QDate()},
        {"1a/12/2026", QDate()},
        {"1/12/2026", QDate()},
        {" 1/12/2026", QDate()},
        {"+1/12/2026", QDate()},
        {"14/12/202", QDate()},
        {"14/12/20260", QDate()},
        {"14-12-2026", QDate()},
        {"14/12/0000", QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QDate data = dataDaEtiqueta(QString::fromUtf8(c.texto));
        EXPECT_EQ(data.isValid(), c.data.isValid());
        // For a row that expects no date, an invalid result is the whole requirement; the day is
        // compared for real dates.
        if (c.data.isValid()) {
            EXPECT_EQ(data, c.data);
        }
    }
}

// A reader packet's label date is read as any typed date is: short parts are dates too, so a
// truncated code is told as a label of another day rather than as no date at all.
TEST(CodigoCracha, LabelDateOfAPacketIsReadLeniently) {
    // The length of the year decides its meaning. Two digits fall in the hundred years starting 50
    // before the reference year, here 1976 to 2075, so 75 is 2075 and 76 is 1976. Three or four
    // digits are taken as written, which makes "202" the year 202 and "0026" the year 26. Blanks
    // around a part are accepted; signs, letters, other separators and five-digit years are not.
    struct {
        const char* texto;
        QDate data;  // invalid: not a date
    } const casos[] = {
        {"14/12/2026", QDate(2026, 12, 14)},
        {"1/12/2026", QDate(2026, 12, 1)},
        {" 1/ 2/2026 ", QDate(2026, 2, 1)},
        {"01/12/202", QDate(202, 12, 1)},  // a code one digit short
        {"01/12/26", QDate(2026, 12, 1)},  // two short: the year in the window
        {"01/12/75", QDate(2075, 12, 1)},  // 2026 - 50 = 1976 starts the window
        {"01/12/76", QDate(1976, 12, 1)},
        {"01/12/0026", QDate(26, 12, 1)},  // four digits are the year as written
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2026", QDate()},
        {"31/02/2024", QDate()},
        {"00/12/2026", QDate()},
        {"14/13/2026", QDate()},
        {"01/12/", QDate()},
        {"//", QDate()},
        {"", QDate()},
        {"1a/12/2026", QDate()},
        {"1A/12/2026", QDate()},
        {"+1/12/2026", QDate()},
        {"14/12/20260", QDate()},
        {"14-12-2026", QDate()},
        {"14/12/0000", QDate()},
        {"14/12/00", QDate(2000, 12, 14)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The reference year is passed in, so the window, and with it the expected years, does not
        // move with the clock.
        const QDate data = dataDaEtiquetaLida(QString::fromUtf8(c.texto), 2026);
        EXPECT_EQ(data.isValid(), c.data.isValid()) << data.toString(Qt::ISODate).toStdString();
        if (c.data.isValid()) {
            EXPECT_EQ(data, c.data);
        }
    }
}

TEST(CodigoCracha, DateOfAReadPacket) {
    // The whole packet path at once: the dashes go, 0112 is the badge, 31122025 becomes
    // "31/12/2025" and the strict reading accepts it. The positional method has no use for the
    // screen date, so it is left empty.
    const auto leitura = lerPacote(filtrarPacote("0112-3112-2025-B"), P, {});
    EXPECT_EQ(dataDaEtiqueta(leitura.dataEtiqueta), QDate(2025, 12, 31));
    // Cut after the day, the code gives "31//", which is no label date.
    EXPECT_FALSE(dataDaEtiqueta(lerPacote(filtrarPacote("011231"), P, {}).dataEtiqueta).isValid());
}

// ---- the badge field (Enter)

struct CasoTeclado {
    const char* nome;
    MetodoIdentificacao metodo;
    const char* texto;
    // What the badge field shows afterwards: the text as typed, blanks included, except that a
    // positional code of eleven characters gets its leading zero back.
    const char* textoCampo;
    // The badge as cut from the trimmed text, before any zero filling.
    const char* cracha;
    const char* banda;
    // The badge as the lookup wants it. By position it is a number filled to four digits, so "12"
    // and "+7" become "0012" and "0007"; under the complete method it equals the badge.
    const char* consulta;
    // Null means the row expects a reading. Otherwise the call must throw, and the other expected
    // fields are not looked at.
    const char* erro = nullptr;  // the conversion error
};

class TecladoTest : public ::testing::TestWithParam<CasoTeclado> {};

// Each row checks either the error or the four texts of the reading, never both.
TEST_P(TecladoTest, ReadsTheBadgeField) {
    const CasoTeclado& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    if (c.erro) {
        try {
            lerTeclado(texto, c.metodo);
            // Reached if nothing was thrown; without it a reading that accepts a wrong badge would
            // pass unnoticed.
            ADD_FAILURE() << "no conversion error";
        } catch (const ErroConversao& e) {
            // The message is checked both as QString and through what(), which must carry the same
            // text in UTF-8, accents included.
            EXPECT_EQ(s(e.mensagem()), c.erro);
            EXPECT_STREQ(e.what(), c.erro);
        }
        return;
    }
    const LeituraTeclado leitura = lerTeclado(texto, c.metodo);
    EXPECT_EQ(s(leitura.texto), c.textoCampo);
    EXPECT_EQ(s(leitura.cracha), c.cracha);
    EXPECT_EQ(s(leitura.banda), c.banda);
    EXPECT_EQ(s(leitura.crachaConsulta), c.consulta);
}

// Eleven characters are taken as a label whose leading zero was lost: 11214122026 becomes
// 011214122026 and its badge 0112. Ten are left alone, so 1214122026 gives badge 1214. The zero
// goes in before the badge is cut, which is why 1A214122026 complains about '01A2' and not '1A21'.
// Blank text reads as nothing rather than as an error, and the complete method never converts to a
// number, so letters are fine there.
INSTANTIATE_TEST_SUITE_P(
    Teclado, TecladoTest,
    ::testing::Values(
        CasoTeclado{"band_a", P, "011214122026A", "011214122026A", "0112", "A", "0112"},
        CasoTeclado{"band_b", P, "011214122026B", "011214122026B", "0112", "B", "0112"},
        CasoTeclado{"other_letter_at_13", P, "011214122026C", "011214122026C", "0112", "AB", "0112"},
        CasoTeclado{"twelve_characters", P, "011214122026", "011214122026", "0112", "AB", "0112"},
        CasoTeclado{"eleven_characters_get_the_leading_zero", P, "11214122026", "011214122026", "0112", "AB",
                    "0112"},
        CasoTeclado{"ten_characters_do_not", P, "1214122026", "1214122026", "1214", "AB", "1214"},
        CasoTeclado{"short_badge_zero_filled", P, "12", "12", "12", "AB", "0012"},
        CasoTeclado{"blanks_around_trimmed", P, "  12  ", "  12  ", "12", "AB", "0012"},
        CasoTeclado{"leading_zeros_kept_to_four", P, "0007", "0007", "0007", "AB", "0007"},
        CasoTeclado{"plus_sign_dropped", P, "+7", "+7", "+7", "AB", "0007"},
        CasoTeclado{"minus_sign_in_front", P, "-1", "-1", "-1", "AB", "-0001"},
        CasoTeclado{"empty_reads_nothing", P, "", "", "", "", ""},
        CasoTeclado{"blank_reads_nothing", P, "   ", "   ", "", "", ""},
        CasoTeclado{"letter_in_badge", P, "12A4", "", "", "", "", "'12A4' não é um valor inteiro válido"},
        CasoTeclado{"letter_in_eleven_characters", P, "1A214122026", "", "", "", "",
                    "'01A2' não é um valor inteiro válido"},
        CasoTeclado{"blank_inside_badge", P, "1 23", "", "", "", "", "'1 23' não é um valor inteiro válido"},
        CasoTeclado{"sign_alone", P, "-", "", "", "", "", "'-' não é um valor inteiro válido"},
        CasoTeclado{"complete_trimmed", C, "  12345  ", "  12345  ", "12345", "AB", "12345"},
        CasoTeclado{"complete_eleven_characters_untouched", C, "11214122026", "11214122026", "11214122026",
                    "AB", "11214122026"},
        CasoTeclado{"complete_letters_are_no_error", C, "12A4", "12A4", "12A4", "AB", "12A4"},
        CasoTeclado{"complete_empty_reads_nothing", C, " ", " ", "", "", ""}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// ---- value codes

TEST(CodigoCracha, ValueCodesAreSixCharactersChosenByTheFirst) {
    // A value code has exactly six characters: the first chooses the action, the second is ignored
    // and the last four are the identifier, so 2A0034 is Tipificacao with "0034". The identifier
    // is not checked for digits, as "9....." shows. Five or seven characters, or another first
    // character, give no action and an empty identifier.
    struct {
        const char* cracha;
        AcaoValor acao;
        const char* identificador;
    } const casos[] = {
        {"1x0012", AcaoValor::Especie, "0012"},
        {"2A0034", AcaoValor::Tipificacao, "0034"},
        {"310001", AcaoValor::Qualidade, "0001"},
        {"4B0099", AcaoValor::TipificacaoCarcaca, "0099"},
        {"9.....", AcaoValor::Gravar, "...."},
        {"000012", AcaoValor::Nenhuma, ""},
        {"500012", AcaoValor::Nenhuma, ""},
        {"A10012", AcaoValor::Nenhuma, ""},
        {"10012", AcaoValor::Nenhuma, ""},
        {"1x00123", AcaoValor::Nenhuma, ""},
        {"", AcaoValor::Nenhuma, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cracha);
        const CodigoValor valor = codigoValor(QString::fromUtf8(c.cracha));
        EXPECT_EQ(valor.acao, c.acao);
        EXPECT_EQ(s(valor.identificador), c.identificador);
    }
}

}  // namespace
}  // namespace korva::station
