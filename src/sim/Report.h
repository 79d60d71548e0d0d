#pragma once
// The figures of one simulator run, as text lines or as one JSON object.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/GameSession.h"

namespace blocks::sim {

struct Report {
    std::string mode;
    std::uint64_t seed = 0;
    long games = 0;
    long moves = 0;
    double meanScore = 0;
    double medianScore = 0;
    int bestScore = 0;
    double movesPerGame = 0;
    long deals = 0;
    // Deal times are thread CPU time, less the cost of reading that clock.
    double dealsPerSecond = 0;  // deals over the time spent dealing
    double meanDealMicros = 0;
    double p50DealMicros = 0;
    double p99DealMicros = 0;
    double p999DealMicros = 0;
    double worstDealMicros = 0;
    double clockOverheadMicros = 0;  // subtracted from every deal

    static Report From(const std::string& mode, std::uint64_t seed, const std::vector<GameResult>& results);
    std::string Text() const;
    std::string Json() const;
};

}  // namespace blocks::sim
