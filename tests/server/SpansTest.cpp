/*
 * Checks how a moment in microseconds is turned into the keys of its day, its week and the day
 * before, and into the seconds left until midnight UTC. One table of moments, on both sides of the
 * epoch and of a midnight, goes through all of these functions.
 */
#include "server/Spans.h"

#include <gtest/gtest.h>

namespace blocks::server {
namespace {

constexpr std::int64_t kDay = 86'400'000'000;

TEST(SpansTest, WeeksStartOnMondayAndDaysAtMidnightUtc) {
    struct Case {
        const char* moment;
        std::int64_t micros;
        const char* week;
        const char* day;
        const char* yesterday;
        std::int64_t secondsToNextDay;
    };
    // Day 0 (1970-01-01) was a Thursday, so its week began on day -3; day 4 was a Monday.
    for (const auto& [moment, micros, week, day, yesterday, secondsToNextDay] : std::vector<Case>{
             {"the epoch", 0, "w-3", "d0", "d-1", 86'400},
             {"last microsecond of Sunday", 4 * kDay - 1, "w-3", "d3", "d2", 1},
             {"Monday midnight", 4 * kDay, "w4", "d4", "d3", 86'400},
             {"before the epoch", -1, "w-3", "d-1", "d-2", 1},
             {"2026-12-23, a Wednesday", 20'810 * kDay + 5, "w20808", "d20810", "d20809", 86'400},
             {"an hour and a half before midnight", 20'811 * kDay - 5'400'000'000, "w20808", "d20810", "d20809", 5'400},
         }) {
        EXPECT_EQ(PeriodOf(Span::Week, micros), week) << moment;
        EXPECT_EQ(PeriodOf(Span::Day, micros), day) << moment;
        EXPECT_EQ(PeriodOf(Span::Yesterday, micros), yesterday) << moment;
        // Part of a second counts as a whole one: one microsecond before midnight gives 1, and
        // five microseconds after it still gives 86400.
        EXPECT_EQ(SecondsToNextDay(micros), secondsToNextDay) << moment;
        EXPECT_EQ(PeriodsAt(micros), (std::vector<PeriodKey>{"all", week, day})) << moment;
    }
}

}  // namespace
}  // namespace blocks::server
