/*
 * Checks how a stream of reader bytes is cut into packets, given a start and an end string. One
 * parameterized test runs a table of cases and compares both results of extrairPacotes: the list
 * of packets it returns and the bytes it leaves in the buffer for the next read. The cases cover
 * noise, incomplete packets, longer delimiters and empty ones.
 */
#include "labels/LeitorPacotes.h"

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

struct Caso {
    const char* nome;
    QByteArray buffer;
    QByteArray inicio;
    QByteArray fim;
    QStringList pacotes;
    QByteArray resto;
};

class ExtrairPacotesTest : public ::testing::TestWithParam<Caso> {};

TEST_P(ExtrairPacotesTest, FramesPackets) {
    const Caso& c = GetParam();
    // A copy, because the function takes consumed bytes out of the buffer it is given and the
    // parameter is const.
    QByteArray buffer = c.buffer;
    EXPECT_EQ(extrairPacotes(buffer, c.inicio, c.fim), c.pacotes);
    EXPECT_EQ(buffer, c.resto);
}

// The literals are split after \x02 because a hex escape swallows every hex digit that follows,
// and the digits or the A would become part of it. In noise_before_start_dropped, "xx" is
// discarded and A and B come out. Without a start string, "A\rB\rC" gives A and B and keeps C,
// which has no end yet.
INSTANTIATE_TEST_SUITE_P(Casos, ExtrairPacotesTest,
                         ::testing::Values(Caso{"stx_cr",
                                                "\x02"
                                                "0101141220261A\r",
                                                "\x02",
                                                "\r",
                                                {"0101141220261A"},
                                                ""},
                                           Caso{"noise_before_start_dropped",
                                                "xx\x02"
                                                "A\r\x02"
                                                "B\r",
                                                "\x02",
                                                "\r",
                                                {"A", "B"},
                                                ""},
                                           Caso{"incomplete_kept",
                                                "\x02"
                                                "01",
                                                "\x02",
                                                "\r",
                                                {},
                                                "\x02"
                                                "01"},
                                           Caso{"no_start", "A\rB\rC", "", "\r", {"A", "B"}, "C"},
                                           Caso{"no_start_found", "abc", "\x02", "\r", {}, ""},
                                           Caso{"multi_byte_strings", "<<A>><<B", "<<", ">>", {"A"}, "<<B"},
                                           Caso{"no_end_every_chunk", "0101", "", "", {"0101"}, ""}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace korva::labels
