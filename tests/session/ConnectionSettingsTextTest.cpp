/*
 * Checks how connection settings text is split into named values and how the company text becomes
 * a number. The first suite parses whole texts and looks up three keys; the second hands an
 * optional string straight to companyFromText, without parsing. A missing key appears as empty
 * text through valueOrEmpty and as nullopt through value.
 */
#include "session/ConnectionSettingsText.h"

#include <gtest/gtest.h>

namespace korva::session {
namespace {

struct TextCase {
    const char* name;
    // Raw bytes, because decoding is part of the test: in the latin1 row the single byte C3 must
    // come out as Ã, whose UTF-8 form is C3 83.
    QByteArray text;
    const char* server;
    const char* user;
    std::optional<QString> company;
};

class SettingsTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SettingsTextTest, ReadsTheKeys) {
    const TextCase& c = GetParam();
    const ConnectionSettingsText s = ConnectionSettingsText::parse(c.text);
    EXPECT_EQ(s.valueOrEmpty(kServerName), c.server);
    EXPECT_EQ(s.valueOrEmpty(kUserName), c.user);
    // Compared as an optional, so a missing key is not mistaken for an empty value.
    EXPECT_EQ(s.value(kDefaultCompany), c.company);
}

INSTANTIATE_TEST_SUITE_P(
    LineEndsAndNames, SettingsTextTest,
    ::testing::Values(
        TextCase{"crlf", "SERVER NAME=korva\r\nUSER NAME=JOAO\r\nDEFAULT COMPANY=12\r\n", "korva", "JOAO",
                 "12"},
        TextCase{"lf", "SERVER NAME=korva\nUSER NAME=JOAO\nDEFAULT COMPANY=12", "korva", "JOAO", "12"},
        TextCase{"cr", "SERVER NAME=korva\rUSER NAME=JOAO\rDEFAULT COMPANY=12\r", "korva", "JOAO", "12"},
        TextCase{"lowerCaseNames", "server name=korva\nuser Name=JOAO", "korva", "JOAO", std::nullopt},
        // everything after the first "=" is the value; nothing is trimmed
        TextCase{"equalsInValue", "SERVER NAME=postgresql://h/db?sslmode=require\nUSER NAME= JOAO ",
                 "postgresql://h/db?sslmode=require", " JOAO ", std::nullopt},
        TextCase{"unknownAndBrokenLinesIgnored", "LIXO\nOUTRA=1\nSERVER NAME=x", "x", "", std::nullopt},
        TextCase{"noCompany", "SERVER NAME=x\nUSER NAME=y", "x", "y", std::nullopt},
        TextCase{"latin1", "SERVER NAME=x\nUSER NAME=JO\xc3O", "x", "JO\xc3\x83O", std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

struct CompanyCase {
    // nullopt is a missing key and QString() a null text; both give 0.
    std::optional<QString> text;
    double company;
};

class CompanyFromTextTest : public ::testing::TestWithParam<CompanyCase> {};

TEST_P(CompanyFromTextTest, IsTheNumberOrZero) {
    // A NaN result would fail here even against NaN, since it never equals itself; the expected
    // value for such text is 0.
    EXPECT_EQ(companyFromText(GetParam().text), GetParam().company)
        << GetParam().text.value_or("(none)").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    NumbersLettersAndNothing, CompanyFromTextTest,
    ::testing::Values(CompanyCase{"12", 12.0}, CompanyCase{"ABC", 0.0}, CompanyCase{QString(), 0.0},
                      CompanyCase{std::nullopt, 0.0},
                      // what reads as a double but is no company: not-a-number and the infinities
                      CompanyCase{"nan", 0.0}, CompanyCase{"NaN", 0.0}, CompanyCase{"inf", 0.0},
                      CompanyCase{"-inf", 0.0}, CompanyCase{"+inf", 0.0}, CompanyCase{"1e999", 0.0}));

}  // namespace
}  // namespace korva::session
