// Games the simulator's player plays, scored by the simulator, replay from their records to
// the same score under every shipped mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "puzzle/Random.h"
#include "puzzle/Replay.h"
#include "sim/GameSession.h"
#include "sim/ModeRecords.h"

namespace blocks::sim {
namespace {

// Loads the modes found in the assets folder, has GameSession play six games in each and hands
// every game's record to puzzle::Replay. The replay must not refuse the record and must arrive at
// the score and the number of moves the session reported. The random generator is seeded once
// before the loops, not per game, and one Trace is handed to all the sessions.
TEST(SimReplayTest, EverySimulatedGameReplaysToItsScore) {
    CommonOptions options;
    options.assetsDir = BLOCKS_ASSETS_DIR;
    options.dataDir = (std::filesystem::temp_directory_path() / ("blocks_sim_replay_" + std::to_string(::getpid()))).string();
    const std::vector<puzzle::MasterMode> modes = LoadModeRecords(options);
    ASSERT_GE(modes.size(), 4u);
    puzzle::Random::Seed(31);
    Trace trace;
    for (const puzzle::MasterMode& mode : modes) {
        for (int index = 0; index < 6; ++index) {
            SCOPED_TRACE(mode.id + " game " + std::to_string(index));
            const GameResult played = GameSession(index, mode, trace).Play();
            const puzzle::ReplayResult replayed = puzzle::Replay(mode, played.record);
            // The message dereferences the refusal only when the assertion fails, which is when it
            // holds a value.
            ASSERT_FALSE(replayed.refusal) << *replayed.refusal;
            EXPECT_EQ(replayed.score, played.score);
            EXPECT_EQ(replayed.placements, played.moves);
        }
    }
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
}  // namespace blocks::sim
