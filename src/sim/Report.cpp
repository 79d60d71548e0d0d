#include "sim/Report.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "data/json/Json.h"

namespace blocks::sim {

namespace {
double Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}
}  // namespace

Report Report::From(const std::string& mode, std::uint64_t seed, const std::vector<GameResult>& results) {
    Report report;
    report.mode = mode;
    report.seed = seed;
    report.games = static_cast<long>(results.size());
    std::vector<int> scores;
    double dealMicros = 0;
    for (const GameResult& result : results) {
        scores.push_back(result.score);
        report.moves += result.moves;
        report.deals += static_cast<long>(result.dealMicros.size());
        for (double micros : result.dealMicros) {
            dealMicros += micros;
            report.worstDealMicros = std::max(report.worstDealMicros, micros);
        }
    }
    if (!scores.empty()) {
        report.meanScore = std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(scores.size());
        report.bestScore = *std::max_element(scores.begin(), scores.end());
        report.movesPerGame = static_cast<double>(report.moves) / static_cast<double>(scores.size());
    }
    report.medianScore = Median(scores);
    if (report.deals > 0) report.meanDealMicros = dealMicros / static_cast<double>(report.deals);
    if (dealMicros > 0) report.dealsPerSecond = static_cast<double>(report.deals) / (dealMicros / 1e6);
    return report;
}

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
         << "worst deal time: " << worstDealMicros << " us\n";
    return text.str();
}

std::string Report::Json() const {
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
                       {"worstDealMicros", worstDealMicros}});
}

}  // namespace blocks::sim
