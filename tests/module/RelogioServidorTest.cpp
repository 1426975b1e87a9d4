/*
 * Checks the tolerance between the local clock and the server's, one test per table row. A fixed
 * server time is compared with itself shifted by the row's offset, so the result does not depend
 * on the machine's clock. The limit counts on both sides: 10800 seconds is accepted, 10801
 * refused.
 */
#include "module/RelogioServidor.h"

#include <gtest/gtest.h>

namespace korva::module {
namespace {

struct ClockCase {
    const char* name;
    // Positive when the local clock is ahead of the server, negative when it is behind.
    qint64 localMinusServerSeconds;
    bool opens;
};

class RelogioTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(RelogioTest, AtMostThreeHoursEitherWay) {
    const QDateTime server(QDate(2026, 12, 15), QTime(12, 0, 0));
    EXPECT_EQ(relogioCompativel(server, server.addSecs(GetParam().localMinusServerSeconds)),
              GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Cases, RelogioTest,
                         ::testing::Values(ClockCase{"same", 0, true},
                                           ClockCase{"ahead2h59", 2 * 3600 + 59 * 60, true},
                                           ClockCase{"ahead3h", 3 * 3600, true},
                                           ClockCase{"ahead3h01", 3 * 3600 + 60, false},
                                           ClockCase{"ahead3hAndASecond", 3 * 3600 + 1, false},
                                           ClockCase{"behind2h59", -(2 * 3600 + 59 * 60), true},
                                           ClockCase{"behind3h", -3 * 3600, true},
                                           ClockCase{"behind3h01", -(3 * 3600 + 60), false},
                                           ClockCase{"daysApart", 5 * 86400, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace korva::module
