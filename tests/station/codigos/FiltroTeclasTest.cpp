/*
 * Checks, with tables of keystrokes, which keys may reach the badge field and how typed keys build
 * up a command code. The first half gives teclaPassaNoCracha one key per case. The second feeds
 * whole strings to a CapturaComando, which keeps state between keys: x or X opens a capture, the
 * following keys are swallowed into it, and Enter closes it and yields the code. The halves meet
 * in the capturing flag, under which the filter lets through keys it otherwise refuses.
 */
#include "station/codigos/FiltroTeclas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::station {
namespace {

// ---- the badge field's key filter

struct CasoTecla {
    // Becomes the last part of the generated test name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* nome;
    int key;
    // Needed beside the key code: upper_b and lower_b share Qt::Key_B and differ only here. Keys
    // that type nothing have an empty string, while Ctrl combinations carry a control character,
    // such as \x03 for Ctrl+C.
    const char* text;
    bool ctrl;
    // Overrides the character rules: a plain x is refused in lower_x and passes in capturing_x,
    // where only this flag differs.
    bool capturando;
    bool passa;
};

class FiltroCrachaTest : public ::testing::TestWithParam<CasoTecla> {};

TEST_P(FiltroCrachaTest, LetsOnlyBadgeCharactersThrough) {
    const CasoTecla& c = GetParam();
    // The text has to be read as UTF-8 because the accented letter and the Arabic digit take two
    // bytes each; read byte by byte they would become two characters and test something else.
    EXPECT_EQ(teclaPassaNoCracha(c.key, QString::fromUtf8(c.text), c.ctrl, c.capturando), c.passa);
}

// The Ctrl rows show that the letter alone does not decide. A plain C is refused but Ctrl+C
// passes, and a plain A passes but Ctrl+A is refused. Delete carries \x7f as text and still
// passes, so non-empty text is not enough to refuse a key.
INSTANTIATE_TEST_SUITE_P(Teclas, FiltroCrachaTest,
                         ::testing::Values(
                             // Badge characters.
                             CasoTecla{"digit_0", Qt::Key_0, "0", false, false, true},
                             CasoTecla{"digit_9", Qt::Key_9, "9", false, false, true},
                             CasoTecla{"upper_a", Qt::Key_A, "A", false, false, true},
                             CasoTecla{"upper_b", Qt::Key_B, "B", false, false, true},
                             CasoTecla{"lower_a", Qt::Key_A, "a", false, false, true},
                             CasoTecla{"lower_b", Qt::Key_B, "b", false, false, true},
                             CasoTecla{"keypad_digit", Qt::Key_5, "5", false, false, true},
                             // Other characters.
                             CasoTecla{"upper_c", Qt::Key_C, "C", false, false, false},
                             CasoTecla{"lower_x", Qt::Key_X, "x", false, false, false},
                             CasoTecla{"space", Qt::Key_Space, " ", false, false, false},
                             CasoTecla{"dash", Qt::Key_Minus, "-", false, false, false},
                             CasoTecla{"accented", Qt::Key_Aacute, "á", false, false, false},
                             CasoTecla{"arabic_digit", Qt::Key_unknown, "\u0661", false, false, false},
                             // Editing keys.
                             CasoTecla{"backspace", Qt::Key_Backspace, "\b", false, false, true},
                             CasoTecla{"ctrl_c", Qt::Key_C, "\x03", true, false, true},
                             CasoTecla{"ctrl_x", Qt::Key_X, "\x18", true, false, true},
                             CasoTecla{"ctrl_v", Qt::Key_V, "\x16", true, false, true},
                             CasoTecla{"ctrl_a", Qt::Key_A, "\x01", true, false, false},
                             CasoTecla{"ctrl_b", Qt::Key_B, "\x02", true, false, false},
                             CasoTecla{"ctrl_z", Qt::Key_Z, "\x1a", true, false, false},
                             // Keys that type no character are not the filter's.
                             CasoTecla{"left_arrow", Qt::Key_Left, "", false, false, true},
                             CasoTecla{"home", Qt::Key_Home, "", false, false, true},
                             CasoTecla{"delete", Qt::Key_Delete, "\x7f", false, false, true},
                             CasoTecla{"f5", Qt::Key_F5, "", false, false, true},
                             CasoTecla{"enter", Qt::Key_Return, "\r", false, false, true},
                             CasoTecla{"keypad_enter", Qt::Key_Enter, "\r", false, false, true},
                             CasoTecla{"tab", Qt::Key_Tab, "\t", false, false, true},
                             CasoTecla{"escape", Qt::Key_Escape, "\x1b", false, false, true},
                             CasoTecla{"shift_alone", Qt::Key_Shift, "", false, false, true},
                             CasoTecla{"ctrl_alone", Qt::Key_Control, "", true, false, true},
                             // While a command code is being captured everything passes.
                             CasoTecla{"capturing_z", Qt::Key_Z, "Z", false, true, true},
                             CasoTecla{"capturing_x", Qt::Key_X, "x", false, true, true},
                             CasoTecla{"capturing_plus", Qt::Key_Plus, "+", false, true, true},
                             CasoTecla{"capturing_ctrl_a", Qt::Key_A, "\x01", true, true, true}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// ---- command capture

using Acao = CapturaComando::Acao;

// One letter per action lets a whole key sequence be compared as a single string, where the
// position of a wrong letter tells which key went wrong.
char letra(Acao acao) {
    switch (acao) {
        case Acao::Passar:
            return 'P';
        case Acao::Engolir:
            return 'E';
        case Acao::Executar:
            return 'X';
        case Acao::FocarCracha:
            return 'F';
    }
    // Reached only by a value that no case above handles; the question mark matches no expected
    // string, so such an action fails the comparison.
    return '?';
}

// Types the keys one by one; the actions as letters: Passar P, Engolir E, Executar X, FocarCracha F.
std::string teclar(CapturaComando& captura, const QString& teclas, bool crachaTemFoco) {
    // The capture comes in by reference, so a later call continues where the previous one stopped.
    // The focus flag stays the same for the whole sequence, even after an F.
    std::string acoes;
    for (const QChar ch : teclas)
        acoes += letra(captura.teclar(ch, crachaTemFoco));
    return acoes;
}

// In "xa\rx" the x opens a capture (E), a joins it (E), Enter yields XA (X) and the second x opens
// another (E). The code is still XA at the end, so opening a new capture does not erase the last
// finished code.
TEST(CapturaComando, TypedSequences) {
    struct {
        const char* teclas;
        bool crachaTemFoco;
        const char* acoes;
        const char* codigo;  // after the last key
        // Keeps the case as typed: "x12" stays lower-case here, while a finished code comes out
        // upper-cased.
        const char* texto;   // the capture left under way
    } const casos[] = {
        {"xalts\r", true, "EEEEEX", "XALTS", ""},
        {"XF612\r", false, "EEEEEX", "XF612", ""},
        {"Xf6\r", true, "EEEX", "XF6", ""},
        {"xx1\r", true, "EEEX", "XX1", ""},          // a second x is part of the code
        {"x 1-\b\r", true, "EEEEEX", "X 1-\b", ""},  // anything but Enter is
        {"X\r", true, "EX", "X", ""},
        {"123", true, "PPP", "", ""},
        {"123", false, "FFF", "", ""},
        {"ab\r", false, "PPP", "", ""},
        {"\r", true, "P", "", ""},
        {"x12", false, "EEE", "", "x12"},  // digits during a capture do not move the focus
        {"xa\rx", true, "EEXE", "XA", "x"},
        {"xa\r1", false, "EEXF", "XA", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        // A new object for each row, since a finished code or an open capture would otherwise
        // carry over into the next one.
        CapturaComando captura;
        EXPECT_EQ(teclar(captura, QString::fromUtf8(c.teclas), c.crachaTemFoco), c.acoes);
        EXPECT_EQ(captura.codigo().toStdString(), c.codigo);
        EXPECT_EQ(captura.texto().toStdString(), c.texto);
        // Ties the flag to the text: in each row a capture is under way exactly when some captured
        // text is left.
        EXPECT_EQ(captura.capturando(), *c.texto != '\0');
    }
}

TEST(CapturaComando, LimparEndsTheCaptureAndForgetsTheCode) {
    CapturaComando captura;
    // Two captures are needed: the first leaves a finished code and the second an open text, so
    // that limpar() has both to clear. The assertions stop the test if either is not there, as the
    // checks after the call would then prove nothing.
    teclar(captura, QStringLiteral("xf6\r"), true);
    ASSERT_EQ(captura.codigo(), QStringLiteral("XF6"));
    teclar(captura, QStringLiteral("xa"), true);
    ASSERT_TRUE(captura.capturando());

    captura.limpar();
    EXPECT_FALSE(captura.capturando());
    EXPECT_TRUE(captura.texto().isEmpty());
    EXPECT_TRUE(captura.codigo().isEmpty());
    // Out of the capture, a digit is badge input again and Enter is the window's.
    EXPECT_EQ(teclar(captura, QStringLiteral("1\r"), false), "FP");
}

}  // namespace
}  // namespace korva::station
