#include "session/ConnectionSettingsText.h"

#include <gtest/gtest.h>

namespace korva::session {
namespace {

struct TextCase {
    const char* name;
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

TEST(CompanyFromTextTest, NumbersLettersAndNothing) {
    EXPECT_EQ(companyFromText(QStringLiteral("12")), 12.0);
    EXPECT_EQ(companyFromText(QStringLiteral("ABC")), 0.0);
    EXPECT_EQ(companyFromText(QString()), 0.0);
    EXPECT_EQ(companyFromText(std::nullopt), 0.0);
}

}  // namespace
}  // namespace korva::session
