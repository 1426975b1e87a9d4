#include "session/DesafioPapel.h"

#include <gtest/gtest.h>

namespace korva::session {
namespace {

struct Pbkdf2Case {
    const char* senha;
    const char* sal;
    int iteracoes;
    const char* chave;  // hexadecimal
};

class ChaveSalgadaTest : public ::testing::TestWithParam<Pbkdf2Case> {};

// The published PBKDF2-HMAC-SHA256 vectors: the server's routine meets the same ones
// (tests/db/sql/06_papel_senha.sql), so both sides derive the same key.
TEST_P(ChaveSalgadaTest, MatchesThePublishedVectors) {
    const Pbkdf2Case& c = GetParam();
    EXPECT_EQ(chaveSalgadaPapel(QString::fromLatin1(c.senha), QByteArray(c.sal), c.iteracoes).toHex(),
              c.chave);
}

INSTANTIATE_TEST_SUITE_P(
    Vetores, ChaveSalgadaTest,
    ::testing::Values(
        Pbkdf2Case{"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        Pbkdf2Case{"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        Pbkdf2Case{"password", "salt", 4096,
                   "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"}));

}  // namespace
}  // namespace korva::session
