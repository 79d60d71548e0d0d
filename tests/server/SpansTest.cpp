/*
 * Checks how a moment in microseconds since 1970 is turned into the keys of its week, its day and
 * all time.
 */
#include "server/Spans.h"

#include <gtest/gtest.h>

namespace blocks::server {
namespace {

// Microseconds in a day: 24 * 3600 * 1,000,000.
constexpr std::int64_t kDay = 86'400'000'000;

TEST(SpansTest, WeeksStartOnMondayAndDaysAtMidnightUtc) {
    struct Case {
        const char* moment;
        std::int64_t micros;
        const char* week;
        const char* day;
    };
    // Day 0 (1970-01-01) was a Thursday, so its week began on day -3; day 4 was a Monday.
    for (const auto& [moment, micros, week, day] : std::vector<Case>{
             {"the epoch", 0, "w-3", "d0"},
             {"last microsecond of Sunday", 4 * kDay - 1, "w-3", "d3"},
             {"Monday midnight", 4 * kDay, "w4", "d4"},
             {"before the epoch", -1, "w-3", "d-1"},
             {"2026-12-23, a Wednesday", 20'810 * kDay + 5, "w20808", "d20810"},
         }) {
        // Keys carry the day number the period starts on: day 20810 gives week 20808, since 20808
        // - 4 divides by 7. Micros -1 must round down to day -1; plain integer division would give
        // 0.
        EXPECT_EQ(PeriodOf(Span::Week, micros), week) << moment;
        EXPECT_EQ(PeriodOf(Span::Day, micros), day) << moment;
        EXPECT_EQ(PeriodsAt(micros), (std::vector<PeriodKey>{"all", week, day})) << moment;
    }
}

}  // namespace
}  // namespace blocks::server
