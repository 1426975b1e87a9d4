/*
 * Checks text-to-code-page conversion both ways: encoding against a table of expected bytes,
 * decoding by a round trip over all 256 byte values.
 */
#include "labels/CodePage.h"

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

struct Caso {
    const char* utf8;
    QByteArray bytes;
};

class CodePageTest : public ::testing::TestWithParam<Caso> {};

TEST_P(CodePageTest, EncodesLikeWindows1252) {
    EXPECT_EQ(paraCodePage(QString::fromUtf8(GetParam().utf8)), GetParam().bytes);
}

// "CARCAÇA" splits its expected bytes after \xC7 because the hex escape would take the next A as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Textos, CodePageTest,
    ::testing::Values(Caso{"^XA", "^XA"},
                      Caso{"CARCAÇA",
                           "CARCA\xC7"
                           "A"},
                      Caso{"GÊNERO", "G\xCANERO"}, Caso{"€ – “x”", "\x80 \x96 \x93x\x94"},
                      Caso{"Ž ž Ÿ", "\x8E \x9E \x9F"},
                      // outside the code page: one "?" per character, surrogate pairs included
                      Caso{"Ā😀z", "??z"}));

TEST(CodePage, DecodesEveryByteBack) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    EXPECT_EQ(paraCodePage(deCodePage(todos)), todos);
    // The round trip alone would pass for any one-to-one mapping; this pins 0x80 to €, not U+0080.
    EXPECT_EQ(deCodePage("\x80\xE3"), QString::fromUtf8("€ã"));
}

}  // namespace
}  // namespace korva::labels
