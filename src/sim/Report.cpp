/*
 * Reduces the results of all games to summary figures and prints them as text or JSON. From()
 * pools the deal times of every game into one sorted list, from which the percentiles, the worst
 * case and the total are taken, while scores are summed up per game. Figures that would divide by
 * zero keep their default of 0 when there are no games or no measured time.
 */
#include "sim/Report.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "data/json/Json.h"
#include "sim/ThreadClock.h"

namespace blocks::sim {

namespace {
// Takes a copy, because sorting must not reorder the caller's scores.
double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count averages the two middle values, and 2.0 keeps the half: 1 and 4 give 2.5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Nearest rank: the smallest value that at least `perMille` thousandths of the values do not
// exceed. Whole numbers, so that 99 % of 100 deals is the 99th and not the 100th.
double Percentile(const std::vector<double>& sorted, size_t perMille) {
    if (sorted.empty()) return 0;
    // Adding 999 rounds the division up: for 250 deals at 990 it is 248499 / 1000, rank 248. With
    // only 100 deals, 999 gives rank 100, so p99.9 is then the worst deal.
    const size_t rank = (sorted.size() * perMille + 999) / 1000;
    // Ranks count from 1, and the clamp keeps a rank of 0 from indexing before the first value.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

Report Report::From(const std::string& mode, std::uint64_t seed, const std::vector<GameResult>& results) {
    Report report;
    report.mode = mode;
    report.seed = seed;
    report.games = static_cast<long>(results.size());
    std::vector<int> scores;
    std::vector<double> deals;
    for (const GameResult& result : results) {
        scores.push_back(result.score);
        report.moves += result.moves;
        deals.insert(deals.end(), result.dealMicros.begin(), result.dealMicros.end());
    }
    // Percentile() and the worst deal below both rely on this ascending order.
    std::sort(deals.begin(), deals.end());
    const double dealMicros = std::accumulate(deals.begin(), deals.end(), 0.0);
    report.deals = static_cast<long>(deals.size());
    report.p50DealMicros = Percentile(deals, 500);
    report.p99DealMicros = Percentile(deals, 990);
    report.p999DealMicros = Percentile(deals, 999);
    report.worstDealMicros = deals.empty() ? 0 : deals.back();
    report.clockOverheadMicros = ThreadClock::OverheadMicros();
    if (!scores.empty()) {
        // Starting from 0.0 sums in double, so many large int scores cannot overflow.
        report.meanScore = std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(scores.size());
        report.bestScore = *std::max_element(scores.begin(), scores.end());
        report.movesPerGame = static_cast<double>(report.moves) / static_cast<double>(scores.size());
    }
    report.medianScore = Median(scores);
    if (report.deals > 0) report.meanDealMicros = dealMicros / static_cast<double>(report.deals);
    // Deals can add up to 0 us once the clock cost is taken off. Otherwise 200 deals in 50000 us
    // make 4000 per second.
    if (dealMicros > 0) report.dealsPerSecond = static_cast<double>(report.deals) / (dealMicros / 1e6);
    return report;
}

// Numbers print with the stream's default six significant digits, so a mean of 1234567 shows as
// 1.23457e+06.
std::string Report::Text() const {
    std::ostringstream text;
    text << "mode: " << mode << "\n"
         << "seed: " << seed << "\n"
         << "games: " << games << "\n"
         << "moves: " << moves << "\n"
         << "mean score: " << meanScore << "\n"
         << "median score: " << medianScore << "\n"
         << "best score: " << bestScore << "\n"
         << "moves per game: " << movesPerGame << "\n"
         << "deals per second: " << dealsPerSecond << "\n"
         << "mean deal time: " << meanDealMicros << " us\n"
         << "deal time p50: " << p50DealMicros << " us\n"
         << "deal time p99: " << p99DealMicros << " us\n"
         << "deal time p99.9: " << p999DealMicros << " us\n"
         << "worst deal time: " << worstDealMicros << " us\n"
         << "deal times: thread CPU time, less " << clockOverheadMicros << " us for reading the clock\n";
    return text.str();
}

std::string Report::Json() const {
    // The keys match the field names of Report, and the number of deals appears here but not in
    // Text().
    return json::Dump({{"mode", mode},
                       {"seed", seed},
                       {"games", games},
                       {"moves", moves},
                       {"meanScore", meanScore},
                       {"medianScore", medianScore},
                       {"bestScore", bestScore},
                       {"movesPerGame", movesPerGame},
                       {"deals", deals},
                       {"dealsPerSecond", dealsPerSecond},
                       {"meanDealMicros", meanDealMicros},
                       {"p50DealMicros", p50DealMicros},
                       {"p99DealMicros", p99DealMicros},
                       {"p999DealMicros", p999DealMicros},
                       {"worstDealMicros", worstDealMicros},
                       {"clockOverheadMicros", clockOverheadMicros}});
}

}  // namespace blocks::sim
