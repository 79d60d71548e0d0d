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
    double dealsPerSecond = 0;  // deals over the time spent dealing
    double meanDealMicros = 0;
    double worstDealMicros = 0;

    static Report From(const std::string& mode, std::uint64_t seed, const std::vector<GameResult>& results);
    std::string Text() const;
    std::string Json() const;
};

}  // namespace blocks::sim
