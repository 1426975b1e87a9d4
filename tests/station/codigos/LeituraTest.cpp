/*
 * Checks how command codes, reader packets and the text of the badge field are decoded. Command
 * codes are compared field by field with expected values written out in a table. Packets and field
 * text both become a Leitura, whose type says whether it holds a badge, a command or nothing, and
 * so which parts are compared. A command packet is checked against decodificarComando itself, so
 * those cases rely on the command table for the details.
 */
#include "station/codigos/Leitura.h"

#include <gtest/gtest.h>

#include <string>

namespace korva::station {
namespace {

// Lets the tables hold plain C strings: a std::string compares with them by content and is printed
// readably when a check fails.
std::string s(const QString& texto) {
    return texto.toStdString();
}

// The first four characters are the badge and the rest gives date and band: 011103022026B splits
// into 0111, 03/02/2026 and B.
constexpr auto P = MetodoIdentificacao::Posicional;
// The whole text without separators is the badge: 50010-A becomes 50010A, with no label date and
// no band taken from the final A.
constexpr auto C = MetodoIdentificacao::Completo;
using Tipo = Leitura::Tipo;

// ---- command codes: phase 1, and phase 2 on what it leaves and on the whole code

struct CasoFase2 {
    Comando2 regra;
    // What the rule itself picks out, which may be less than the value: for XF12-B it is B, while
    // the value is F12-B. It is empty for a rule such as FocoCracha.
    const char* texto;
    // Carries no X and no line ending: XF12-EX gives F12-E, with both the first and the last X
    // gone.
    const char* valor;
};

struct CasoComando {
    const char* codigo;
    Comando1 comando;
    // Phase 2 applied to what phase 1 left over: XF612 is F6 with 12 remaining. When phase 1 finds
    // no command, this equals the result for the whole code.
    CasoFase2 restante;
    // Phase 2 applied to the code as if phase 1 had taken nothing, so XF612 gives F612 here.
    CasoFase2 inteiro;
};

CodigoFase2 fase2(const CasoFase2& c) {
    // The inner braces fill the rule and the outer ones add the value. Both texts are QStrings, so
    // swapping them would still compile.
    return {{c.regra, QString::fromUtf8(c.texto)}, QString::fromUtf8(c.valor)};
}

// Uses EXPECT rather than ASSERT so that one failure still reports the other two fields.
void conferir(const CodigoFase2& lida, const CodigoFase2& esperada) {
    EXPECT_EQ(lida.regra.comando, esperada.regra.comando);
    EXPECT_EQ(s(lida.regra.texto), s(esperada.regra.texto));
    EXPECT_EQ(s(lida.valor), s(esperada.valor));
}

void conferir(const ComandoLido& lido, const ComandoLido& esperado) {
    EXPECT_EQ(lido.comando, esperado.comando);
    {
        // Both halves go through the same overload, so a failure there would not tell which one
        // was wrong. The surrounding block ends this trace before the next half is checked.
        SCOPED_TRACE("restante");
        conferir(lido.restante, esperado.restante);
    }
    {
        SCOPED_TRACE("inteiro");
        conferir(lido.inteiro, esperado.inteiro);
    }
}

// The two-digit function keys guard against a match that is too short: XF1012 must be F10 with 12
// left and XF11C01 must be F11 with C01 left.
TEST(ComandoLido, IsDecodedForEveryWayTheDispatcherGoes) {
    const CasoComando casos[] = {
        {"XF612", Comando1::F6, {Comando2::Valor, "12", "12"}, {Comando2::Valor, "F612", "F612"}},
        {"XF5", Comando1::F5, {Comando2::Valor, "", ""}, {Comando2::Valor, "F5", "F5"}},
        {"XF1012", Comando1::F10, {Comando2::Valor, "12", "12"}, {Comando2::Valor, "F1012", "F1012"}},
        {"XF11C01", Comando1::F11, {Comando2::Valor, "C01", "C01"}, {Comando2::Valor, "F11C01", "F11C01"}},
        // Commands that end in phase 1 leave nothing; their condition failing, the whole code.
        {"XALTE", Comando1::ALTE, {Comando2::Valor, "", ""}, {Comando2::Valor, "ALTE", "ALTE"}},
        {"XF9", Comando1::F9, {Comando2::Valor, "", ""}, {Comando2::Valor, "F9", "F9"}},
        // Not station commands: phase 2 on the whole code either way.
        {"XF3", Comando1::Nenhum, {Comando2::FocoCracha, "", "F3"}, {Comando2::FocoCracha, "", "F3"}},
        {"XF3\r\n", Comando1::Nenhum, {Comando2::FocoCracha, "", "F3"}, {Comando2::FocoCracha, "", "F3"}},
        {"XF12-B", Comando1::Nenhum, {Comando2::Banda, "B", "F12-B"}, {Comando2::Banda, "B", "F12-B"}},
        {"XF12-EX",
         Comando1::Nenhum,
         {Comando2::ExclusaoLigar, "", "F12-E"},
         {Comando2::ExclusaoLigar, "", "F12-E"}},
        {"XALT+F12-0007\r\n",
         Comando1::Nenhum,
         {Comando2::Ocorrencia, "0007", "ALT+F12-0007"},
         {Comando2::Ocorrencia, "0007", "ALT+F12-0007"}},
        {"X0042", Comando1::Nenhum, {Comando2::Valor, "0042", "0042"}, {Comando2::Valor, "0042", "0042"}},
    };
    for (const CasoComando& c : casos) {
        SCOPED_TRACE(c.codigo);
        conferir(decodificarComando(QString::fromUtf8(c.codigo)),
                 ComandoLido{c.comando, fase2(c.restante), fase2(c.inteiro)});
    }
}

// ---- reader packets

struct CasoPacote {
    const char* nome;
    MetodoIdentificacao metodo;
    const char* pacote;
    // Selects the columns that count: the badge columns for Cracha, only the code for Comando, and
    // none for Nada.
    Tipo tipo;
    // Cracha: the badge read, its label date as the reader path checks it and the value code.
    const char* texto;
    const char* cracha;
    // AB stands for a text that names no single band, as in the packet 0112031226, which ends
    // after the date.
    const char* banda;
    // Built from the characters after the badge, with the slashes present even when digits run
    // out: 100004 leaves 04 and gives "04//". A two-digit year is completed, so 031226 becomes
    // 03/12/2026.
    const char* dataEtiqueta;
    const char* consulta;
    // Differs from the label date in two ways: a short year stays short (03/12/26), and under the
    // complete method the screen's date fills it.
    const char* dataLida;
    // Invalid when the text is no calendar day: 31/02/2026 keeps its text but has no date.
    QDate data;
    AcaoValor acao;
    // The last four digits of a six-digit value code: 100004 gives 0004 and 9-0-0001 gives 0001.
    const char* identificador;
    // Comando: the code the dispatcher gets.
    const char* codigo;
};

class PacoteLidoTest : public ::testing::TestWithParam<CasoPacote> {};

TEST_P(PacoteLidoTest, IsDecodedOnceIntoWhatTheStationActsOn) {
    const CasoPacote& c = GetParam();
    // The screen date is fixed at 3 February 2026, written day first, so the expected dates do not
    // depend on the day the tests run.
    const Leitura leitura =
        decodificarPacote(QString::fromUtf8(c.pacote), c.metodo, QStringLiteral("03/02/2026"), 2026);
    // Must stop the test on a mismatch, because the comparisons below assume the parts that belong
    // to the expected type.
    ASSERT_EQ(leitura.tipo, c.tipo);
    if (c.tipo == Tipo::Comando)
        conferir(leitura.comando, decodificarComando(QString::fromUtf8(c.codigo)));
    if (c.tipo != Tipo::Cracha)
        return;
    EXPECT_EQ(s(leitura.cracha.texto), c.texto);
    EXPECT_EQ(s(leitura.cracha.cracha), c.cracha);
    EXPECT_EQ(s(leitura.cracha.banda), c.banda);
    EXPECT_EQ(s(leitura.cracha.dataEtiqueta), c.dataEtiqueta);
    EXPECT_EQ(s(leitura.cracha.consulta), c.consulta);
    EXPECT_EQ(s(leitura.dataLida.texto), c.dataLida);
    EXPECT_EQ(leitura.dataLida.data, c.data);
    EXPECT_EQ(leitura.valor.acao, c.acao);
    EXPECT_EQ(s(leitura.valor.identificador), c.identificador);
}

constexpr auto Nenhuma = AcaoValor::Nenhuma;

// A packet is a command only if its X is already upper-case: XALTu becomes XALTU, but xalts is
// nothing. Keyboard capture differs, as a small x opens one there. For badges the separators go
// first, so "01-11 03022026 B" is read as 011103022026B.
INSTANTIATE_TEST_SUITE_P(
    Pacotes, PacoteLidoTest,
    ::testing::Values(
        CasoPacote{"band_b_of_the_day", P, "01-11 03022026 B", Tipo::Cracha, "011103022026B", "0111", "B",
                   "03/02/2026", "0111", "03/02/2026", QDate(2026, 2, 3), Nenhuma, "", ""},
        // The recording takes the date read, written as it reads dates; the reader path tells the
        // text as the packet had it.
        CasoPacote{"short_year_read_as_a_date", P, "0112031226", Tipo::Cracha, "0112031226", "0112", "AB",
                   "03/12/2026", "0112", "03/12/26", QDate(2026, 12, 3), Nenhuma, "", ""},
        CasoPacote{"no_calendar_day_keeps_the_text", P, "011231022026A", Tipo::Cracha, "011231022026A",
                   "0112", "A", "31/02/2026", "0112", "31/02/2026", QDate(), Nenhuma, "", ""},
        CasoPacote{"no_date_at_all", P, "12", Tipo::Cracha, "12", "12", "AB", "//", "12", "//", QDate(),
                   Nenhuma, "", ""},
        // A positional badge is four characters: never a value code.
        CasoPacote{"positional_six_digits_are_a_badge", P, "100004", Tipo::Cracha, "100004", "1000", "AB",
                   "04//", "1000", "04//", QDate(), Nenhuma, "", ""},
        CasoPacote{"complete_whole_code_screen_date", C, "50010-A\r\n", Tipo::Cracha, "50010A", "50010A",
                   "AB", "", "50010A", "03/02/2026", QDate(2026, 2, 3), Nenhuma, "", ""},
        CasoPacote{"complete_species_value", C, "100004", Tipo::Cracha, "100004", "100004", "AB", "",
                   "100004", "03/02/2026", QDate(2026, 2, 3), AcaoValor::Especie, "0004", ""},
        CasoPacote{"complete_records", C, "9-0-0001", Tipo::Cracha, "900001", "900001", "AB", "", "900001",
                   "03/02/2026", QDate(2026, 2, 3), AcaoValor::Gravar, "0001", ""},
        // Commands: the packet as read, upper-cased, is the code.
        CasoPacote{"command", P, "XALTS", Tipo::Comando, "", "", "", "", "", "", QDate(), Nenhuma, "",
                   "XALTS"},
        CasoPacote{"command_upper_cased_whole", P, "XALTu", Tipo::Comando, "", "", "", "", "", "", QDate(),
                   Nenhuma, "", "XALTU"},
        CasoPacote{"occurrence_command", P, "XALT+F12-0007", Tipo::Comando, "", "", "", "", "", "", QDate(),
                   Nenhuma, "", "XALT+F12-0007"},
        CasoPacote{"empty", P, "", Tipo::Nada, "", "", "", "", "", "", QDate(), Nenhuma, "", ""},
        CasoPacote{"only_separators", P, " -/\r\n", Tipo::Nada, "", "", "", "", "", "", QDate(), Nenhuma, "",
                   ""},
        CasoPacote{"lower_case_command_is_nothing", P, "xalts", Tipo::Nada, "", "", "", "", "", "", QDate(),
                   Nenhuma, "", ""}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// ---- the badge field (Enter, or F9 with another code there)

struct CasoCampo {
    const char* nome;
    MetodoIdentificacao metodo;
    const char* texto;
    Tipo tipo;
    // The text after repair, not always the input: 11214122026 lacks its leading zero and comes
    // back as 011214122026. Surrounding spaces are kept here, although the badge loses them.
    const char* textoLido;
    const char* cracha;
    const char* banda;
    const char* dataEtiqueta;
    // Padded to four digits under the positional method: "  12  " has badge 12 but looks up 0012.
    // The packet 12 in the table above is not padded.
    const char* consulta;
    // Defaults to null so that ordinary rows can leave it out; when set, the test checks only the
    // message and ignores the expected reading.
    const char* erro = nullptr;  // the conversion error
};

class CampoCrachaTest : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(CampoCrachaTest, IsDecodedOnceIntoWhatTheStationActsOn) {
    const CasoCampo& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    if (c.erro) {
        try {
            decodificarCampoCracha(texto, c.metodo);
            // Reached only when nothing was thrown; without it a missing error would let the case
            // pass unnoticed.
            ADD_FAILURE() << "no conversion error";
        } catch (const ErroConversao& e) {
            EXPECT_EQ(s(e.mensagem()), c.erro);
        }
        // A row that expects an error has no reading to compare, so it ends here.
        return;
    }
    const Leitura leitura = decodificarCampoCracha(texto, c.metodo);
    ASSERT_EQ(leitura.tipo, c.tipo);
    if (c.tipo != Tipo::Cracha)
        return;
    EXPECT_EQ(s(leitura.cracha.texto), c.textoLido);
    EXPECT_EQ(s(leitura.cracha.cracha), c.cracha);
    EXPECT_EQ(s(leitura.cracha.banda), c.banda);
    EXPECT_EQ(s(leitura.cracha.dataEtiqueta), c.dataEtiqueta);
    EXPECT_EQ(s(leitura.cracha.consulta), c.consulta);
    // What only a packet carries.
    EXPECT_FALSE(leitura.dataLida.data.isValid());
    // Holds even for 100004 under the complete method, which as a packet gives the Especie action:
    // typed text is never taken as a value code in these cases.
    EXPECT_EQ(leitura.valor.acao, AcaoValor::Nenhuma);
}

// Blank text counts as nothing under both methods, whereas a letter inside a positional badge
// raises the conversion error, because 12A4 cannot be read as an integer.
INSTANTIATE_TEST_SUITE_P(
    Campo, CampoCrachaTest,
    ::testing::Values(CasoCampo{"band_a", P, "011214122026A", Tipo::Cracha, "011214122026A", "0112", "A",
                                "14/12/2026", "0112"},
                      CasoCampo{"lost_leading_zero_put_back", P, "11214122026", Tipo::Cracha, "011214122026",
                                "0112", "AB", "14/12/2026", "0112"},
                      // The label date is taken as typed: the recording checks it.
                      CasoCampo{"short_badge", P, "  12  ", Tipo::Cracha, "  12  ", "12", "AB", "//", "0012"},
                      CasoCampo{"no_calendar_day", P, "011231022026B", Tipo::Cracha, "011231022026B", "0112",
                                "B", "31/02/2026", "0112"},
                      CasoCampo{"complete_no_label_date", C, "  12345  ", Tipo::Cracha, "  12345  ", "12345",
                                "AB", "", "12345"},
                      CasoCampo{"complete_six_digits_are_no_value", C, "100004", Tipo::Cracha, "100004",
                                "100004", "AB", "", "100004"},
                      CasoCampo{"empty_is_nothing", P, "", Tipo::Nada, "", "", "", "", ""},
                      CasoCampo{"blank_is_nothing", P, "   ", Tipo::Nada, "", "", "", "", ""},
                      CasoCampo{"complete_blank_is_nothing", C, " ", Tipo::Nada, "", "", "", "", ""},
                      CasoCampo{"letter_in_badge", P, "12A4", Tipo::Nada, "", "", "", "", "",
                                "'12A4' não é um valor inteiro válido"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace korva::station
