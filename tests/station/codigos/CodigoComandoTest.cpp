/*
 * Checks how a command code is decoded in two phases that work on text alone, with no screen or
 * database. Phase 1 looks for a station key at fixed positions and hands back the command with
 * what is left of the code; phase 2 turns that rest into an exclusion switch, a band, an
 * occurrence, a focus request or a plain value. Tables drive each phase by itself first, and the
 * closing tests then feed the rest of phase 1 into phase 2, or give phase 2 a whole code.
 */
#include "station/codigos/CodigoComando.h"

#include <gtest/gtest.h>

#include <string>

namespace korva::station {
namespace {

// As std::string the result compares by content with the const char* of a row, and a failure
// prints it as text.
std::string s(const QString& texto) {
    return texto.toStdString();
}

// ---- phase 1

struct CasoFase1 {
    const char* codigo;
    Comando1 comando;
    // What phase 1 leaves for phase 2. XF612 leaves "12"; a code with no station command is left
    // whole, line break included; the ALT keys, F2, F4 and F9 leave nothing even when text
    // follows, as XF20 shows.
    const char* restante;
    // True for the keys that may carry a value (F5 to F8, F10, F11) and also for Nenhum, since an
    // unrecognised code still has to be decoded.
    bool fase2;
};

class Fase1Test : public ::testing::TestWithParam<CasoFase1> {};

// Checks the command, the rest and the decision to go on. A change that recognises the key but
// cuts the rest one character off fails on the second check.
TEST_P(Fase1Test, RecognisesTheStationCommands) {
    const CasoFase1& c = GetParam();
    const Fase1 fase1 = decodificarFase1(QString::fromUtf8(c.codigo));
    EXPECT_EQ(fase1.comando, c.comando);
    EXPECT_EQ(s(fase1.restante), c.restante);
    // The decision takes the command alone, so XF5 goes on to phase 2 although its rest is empty.
    EXPECT_EQ(segueParaFase2(fase1.comando), c.fase2);
}

// The rows carry no names, so gtest numbers them and a new row in the middle renumbers those after
// it. The F1x codes are the delicate ones: XF1012 is F10 with "12" left, while XF1 and XF12-B are
// no command here and must stay whole for phase 2. Nothing is trimmed either: the blank in front
// of " XALTS" shifts the positions and the key is lost.
INSTANTIATE_TEST_SUITE_P(
    Comandos, Fase1Test,
    ::testing::Values(
        CasoFase1{"XALTS", Comando1::ALTS, "", false}, CasoFase1{"XALTC", Comando1::ALTC, "", false},
        CasoFase1{"XALTU", Comando1::ALTU, "", false}, CasoFase1{"XALTB", Comando1::ALTB, "", false},
        CasoFase1{"XALTV", Comando1::ALTV, "", false}, CasoFase1{"XALTE", Comando1::ALTE, "", false},
        CasoFase1{"XF2", Comando1::F2, "", false}, CasoFase1{"XF4", Comando1::F4, "", false},
        CasoFase1{"XF9", Comando1::F9, "", false}, CasoFase1{"XF5", Comando1::F5, "", true},
        CasoFase1{"XF612", Comando1::F6, "12", true}, CasoFase1{"XF7A", Comando1::F7, "A", true},
        CasoFase1{"XF8 001", Comando1::F8, " 001", true}, CasoFase1{"XF1012", Comando1::F10, "12", true},
        CasoFase1{"XF11C01", Comando1::F11, "C01", true}, CasoFase1{"XF10", Comando1::F10, "", true},
        // Positions, not the whole code: what follows is ignored.
        CasoFase1{"XALTSX", Comando1::ALTS, "", false}, CasoFase1{"XF20", Comando1::F2, "", false},
        CasoFase1{"XF99", Comando1::F9, "", false},
        // The first character is never looked at.
        CasoFase1{"AALTS", Comando1::ALTS, "", false}, CasoFase1{"9F612", Comando1::F6, "12", true},
        // Not station commands: phase 2 gets them whole.
        CasoFase1{"XF12-EX", Comando1::Nenhum, "XF12-EX", true},
        CasoFase1{"XF12-B", Comando1::Nenhum, "XF12-B", true},
        CasoFase1{"XF1", Comando1::Nenhum, "XF1", true}, CasoFase1{"XF3", Comando1::Nenhum, "XF3", true},
        CasoFase1{"XALT+F12-0007\r\n", Comando1::Nenhum, "XALT+F12-0007\r\n", true},
        CasoFase1{"XALT", Comando1::Nenhum, "XALT", true}, CasoFase1{"ALTS", Comando1::Nenhum, "ALTS", true},
        CasoFase1{" XALTS", Comando1::Nenhum, " XALTS", true},
        CasoFase1{"X12", Comando1::Nenhum, "X12", true}, CasoFase1{"X", Comando1::Nenhum, "X", true},
        CasoFase1{"", Comando1::Nenhum, "", true},
        // Case is the caller's: decoding compares as given.
        CasoFase1{"xalts", Comando1::Nenhum, "xalts", true},
        CasoFase1{"Xf6", Comando1::Nenhum, "Xf6", true}));

// ---- phase 2

struct CasoFase2 {
    const char* codigo;
    Comando2 comando;
    // The text that goes with the command. It is empty for the exclusion switches and the focus
    // request, and also where a band, occurrence or value code brings nothing, as XF12 does.
    const char* texto;
};

class Fase2Test : public ::testing::TestWithParam<CasoFase2> {};

// Goes straight to phase 2 with the row's code, so these rows hold whatever phase 1 does.
TEST_P(Fase2Test, DecodesWhatIsLeft) {
    const CasoFase2& c = GetParam();
    const Fase2 fase2 = decodificarFase2(QString::fromUtf8(c.codigo));
    EXPECT_EQ(fase2.comando, c.comando);
    EXPECT_EQ(s(fase2.texto), c.texto);
}

// The exclusion codes must match whole once trimmed, and come before the band: XF12-EX switches
// exclusion on, but XF12-EXX falls through to the band and gives "EX". A band is at most two
// characters taken after the dash and then trimmed, so "XF12-ABC" gives "AB" and "XF12- A" gives
// "A". An occurrence loses its line breaks even in the middle: "00", a break and "07" become
// "0007".
INSTANTIATE_TEST_SUITE_P(
    Codigos, Fase2Test,
    ::testing::Values(CasoFase2{"XF12-EX", Comando2::ExclusaoLigar, ""},
                      CasoFase2{"  XF12-EX \r\n", Comando2::ExclusaoLigar, ""},
                      CasoFase2{"XF12-C-EX", Comando2::ExclusaoDesligar, ""},
                      CasoFase2{" XF12-C-EX  ", Comando2::ExclusaoDesligar, ""},
                      CasoFase2{"XF12-B", Comando2::Banda, "B"}, CasoFase2{"XF12-AB", Comando2::Banda, "AB"},
                      CasoFase2{"XF12-Z", Comando2::Banda, "Z"}, CasoFase2{"XF12- A", Comando2::Banda, "A"},
                      CasoFase2{"XF12-ABC", Comando2::Banda, "AB"},
                      CasoFase2{"XF12-EXX", Comando2::Banda, "EX"},
                      CasoFase2{"XF12-B\r\n", Comando2::Banda, "B"}, CasoFase2{"XF12", Comando2::Banda, ""},
                      CasoFase2{"XALT+F12-0007", Comando2::Ocorrencia, "0007"},
                      CasoFase2{"XALT+F12-0007\r\n", Comando2::Ocorrencia, "0007"},
                      CasoFase2{"XALT+F12-00\r\n07", Comando2::Ocorrencia, "0007"},
                      CasoFase2{"XALT+F12- 0007 ", Comando2::Ocorrencia, "0007"},
                      CasoFase2{"XALT+F12", Comando2::Ocorrencia, ""},
                      CasoFase2{"XF3", Comando2::FocoCracha, ""}, CasoFase2{"XF30", Comando2::FocoCracha, ""},
                      CasoFase2{"X12X", Comando2::Valor, "12"}, CasoFase2{"12", Comando2::Valor, "12"},
                      CasoFase2{"C01", Comando2::Valor, "C01"}, CasoFase2{"XAB\r\n", Comando2::Valor, "AB"},
                      CasoFase2{"X", Comando2::Valor, ""}, CasoFase2{"", Comando2::Valor, ""},
                      // Rules 1-5 compare as given; only the value is upper-cased (and loses its
                      // lower-case x too).
                      CasoFase2{"xf12-b", Comando2::Valor, "F12-B"}, CasoFase2{"xf3", Comando2::Valor, "F3"},
                      CasoFase2{"c01x", Comando2::Valor, "C01"},
                      // F1 followed by anything but 2 is a value.
                      CasoFase2{"XF13", Comando2::Valor, "F13"}));

// ---- the two phases as the dispatcher runs them

TEST(CodigoComando, PhaseTwoRunsOnWhatPhaseOneLeaves) {
    // One row for each way through both phases, with the command expected from each. XF7X0003X
    // shows the hand-over: phase 1 takes XF7 and leaves X0003X, and phase 2 drops the X at both
    // ends to give "0003".
    struct {
        const char* codigo;
        Comando1 comando1;
        Comando2 comando2;
        const char* texto;
    } const casos[] = {
        {"XF612", Comando1::F6, Comando2::Valor, "12"},
        {"XF1012", Comando1::F10, Comando2::Valor, "12"},
        {"XF11C01", Comando1::F11, Comando2::Valor, "C01"},
        {"XF5", Comando1::F5, Comando2::Valor, ""},  // no value: the list keeps its row
        {"XF7X0003X", Comando1::F7, Comando2::Valor, "0003"},
        {"XF12-B", Comando1::Nenhum, Comando2::Banda, "B"},
        {"XF12-EX", Comando1::Nenhum, Comando2::ExclusaoLigar, ""},
        {"XF3", Comando1::Nenhum, Comando2::FocoCracha, ""},
        {"XALT+F12-0007\r\n", Comando1::Nenhum, Comando2::Ocorrencia, "0007"},
        {"X0042", Comando1::Nenhum, Comando2::Valor, "0042"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const Fase1 fase1 = decodificarFase1(QString::fromUtf8(c.codigo));
        EXPECT_EQ(fase1.comando, c.comando1);
        // An ASSERT, because phase 2 has no business with a code that stops at phase 1. It ends
        // the whole test, so the rows after the failing one are not run.
        ASSERT_TRUE(segueParaFase2(fase1.comando));
        // Phase 2 gets the rest and not the code. Given XF612 whole, it would answer "F612"
        // instead of "12".
        const Fase2 fase2 = decodificarFase2(fase1.restante);
        EXPECT_EQ(fase2.comando, c.comando2);
        EXPECT_EQ(s(fase2.texto), c.texto);
    }
}

TEST(CodigoComando, ACommandWhoseConditionFailsGoesToPhaseTwoWhole) {
    // F6 with its list disabled: the dispatcher hands the code unchanged to phase 2.
    const Fase2 fase2 = decodificarFase2(QStringLiteral("XF612"));
    // No phase 2 rule matches XF612, so it ends as a value that loses just its X. The key stays in
    // the text, "F612", where the normal path through phase 1 would give "12".
    EXPECT_EQ(fase2.comando, Comando2::Valor);
    EXPECT_EQ(s(fase2.texto), "F612");
}

}  // namespace
}  // namespace korva::station
