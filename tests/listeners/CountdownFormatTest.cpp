/*
 * Checks that the countdown text cuts off fractions of a second instead of rounding, never falls
 * below zero and changes to minutes from 60 seconds on.
 */
#include "listeners/CountdownFormat.h"

#include <gtest/gtest.h>

namespace blocks::listeners {
namespace {

struct Case {
    float remaining;
    const char* shown;
};

class CountdownFormatTest : public ::testing::TestWithParam<Case> {};

TEST_P(CountdownFormatTest, TruncatesTheTimeLeftAndSwitchesToMinutesAtOne) {
    EXPECT_EQ(FormatTimeRemain(GetParam().remaining), GetParam().shown);
}

// 75.9 is one minute and 15.9 seconds, shown as 15. The minute form starts with a space.
INSTANTIATE_TEST_SUITE_P(TimesLeft, CountdownFormatTest,
                         ::testing::Values(Case{75.9f, " 1m 15s"}, Case{59.99f, "59s"}, Case{60.0f, " 1m 0s"},
                                           Case{0.4f, "0s"}, Case{-0.2f, "0s"}, Case{180.0f, " 3m 0s"}));

}  // namespace
}  // namespace blocks::listeners
