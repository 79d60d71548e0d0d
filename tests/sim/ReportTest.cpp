/*
 * Feeds made-up deal times to the report and checks its percentiles and its worst time. The times
 * of all games are pooled before ranking, so neither their order nor their split between games may
 * change a figure.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "sim/Report.h"

namespace blocks::sim {
namespace {

GameResult GameWithDeals(std::vector<double> dealMicros) {
    GameResult game;
    game.dealMicros = std::move(dealMicros);
    return game;
}

// Gives 1, 2 and so on up to the last value, so in sorted order the value at rank r is r itself
// and the expected percentiles can be read as ranks.
std::vector<double> OneTo(int last) {
    std::vector<double> values(static_cast<size_t>(last));
    std::iota(values.begin(), values.end(), 1.0);
    return values;
}

TEST(ReportTest, DealPercentilesTakeTheNearestRankOverEveryGame) {
    struct Case {
        const char* name;
        std::vector<GameResult> games;
        double p50, p99, p999, worst;
    };
    std::vector<double> firstHalf = OneTo(500), secondHalf = OneTo(1000);
    // Leaves 501 to 1000. That half is passed as the first game, so the pooled times are out of
    // order.
    secondHalf.erase(secondHalf.begin(), secondHalf.begin() + 500);
    const Case cases[] = {
        {"one deal", {GameWithDeals({7})}, 7, 7, 7, 7},
        {"a hundred deals, shuffled", {GameWithDeals({100, 3, 50}), GameWithDeals([] {
             auto rest = OneTo(100);
             // Drops the three values the other game already has, so that 1 to 100 occur once
             // each.
             rest.erase(std::remove_if(rest.begin(), rest.end(), [](double v) { return v == 100 || v == 3 || v == 50; }),
                        rest.end());
             return rest;
         }())},
         50, 99, 100, 100},
        {"a thousand deals in two games", {GameWithDeals(secondHalf), GameWithDeals(firstHalf)}, 500, 990, 999, 1000},
        {"no deals", {}, 0, 0, 0, 0},
    };
    for (const Case& test : cases) {
        // The nearest rank rounds up: p99.9 of 100 deals is rank 99.9, so the 100th value, while
        // of 1000 deals it is exactly rank 999. No deals give zeros.
        const Report report = Report::From("classic", 1, test.games);
        EXPECT_EQ(report.p50DealMicros, test.p50) << test.name;
        EXPECT_EQ(report.p99DealMicros, test.p99) << test.name;
        EXPECT_EQ(report.p999DealMicros, test.p999) << test.name;
        EXPECT_EQ(report.worstDealMicros, test.worst) << test.name;
    }
}

}  // namespace
}  // namespace blocks::sim
