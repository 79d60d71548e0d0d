/*
 * Runs the simulator command from checked options to printed report. Bad input ends the run before
 * any game starts, with the reason on stderr, so stdout carries nothing but the report. The games
 * then run one after another on the calling thread, sharing one trace and one random generator.
 */
#include "sim/Sim.h"

#include <algorithm>
#include <iostream>
#include <random>

#include "log/Log.h"
#include "puzzle/Random.h"
#include "sim/GameSession.h"
#include "sim/ModeRecords.h"
#include "sim/Report.h"
#include "sim/ThreadClock.h"
#include "sim/Trace.h"

namespace blocks::sim {

namespace {

constexpr int kBadArguments = 2;

int BadArguments(const std::string& reason) {
    std::cerr << "blocks sim: " << reason << "\n";
    return kBadArguments;
}

std::string KnownModes(const std::vector<puzzle::MasterMode>& modes) {
    std::string names;
    // Two modes "a" and "b" give "a, b".
    for (const auto& mode : modes) names += (names.empty() ? "" : ", ") + mode.id;
    return names.empty() ? "none" : names;
}

}  // namespace

int Run(const SimOptions& options) {
    // Checked first, because a negative count would turn into a huge size in the reserve below.
    if (options.games < 0) return BadArguments("--games must not be negative, got " + std::to_string(options.games));
    const std::vector<puzzle::MasterMode> modes = LoadModeRecords(options.common);
    auto mode = std::find_if(modes.begin(), modes.end(), [&](const auto& record) { return record.id == options.mode; });
    if (mode == modes.end()) {
        return BadArguments("unknown mode \"" + options.mode + "\" (known: " + KnownModes(modes) + ")");
    }
    Trace trace;
    // Opened only once the mode is known, so a mistyped mode leaves an existing trace file alone.
    if (!options.trace.empty() && !trace.Open(options.trace)) {
        return BadArguments("cannot write the trace file " + options.trace);
    }

    const std::uint64_t seed = options.common.seed.value_or(std::random_device{}());
    // The sessions get no seed of their own and draw from this generator, so one logged seed
    // determines the whole series of games.
    puzzle::Random::Seed(seed);
    log::Info("sim: {} games of {} with seed {}", options.games, mode->id, seed);

    ThreadClock::OverheadMicros();  // measured once before the first deal is timed
    std::vector<GameResult> results;
    results.reserve(static_cast<size_t>(options.games));
    for (long game = 0; game < options.games; ++game) {
        results.push_back(GameSession(static_cast<int>(game), *mode, trace).Play());
    }
    const Report report = Report::From(mode->id, seed, results);
    std::cout << (options.json ? report.Json() + "\n" : report.Text());
    return 0;
}

}  // namespace blocks::sim
