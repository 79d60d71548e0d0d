// Whole games of the built-in player on the real start-up scene while the demo ad network
// misbehaves in each way it can: the revive state always ends, in a revive or in the end.
#include <gtest/gtest.h>

#include <ostream>

#include "../boot/AppFixture.h"
#include "board_view/AutoPlayer.h"
#include "board_view/LattisView.h"
#include "data/records/AdsRecords.h"
#include "log/Log.h"
#include "screens/Game.h"

namespace blocks::revive {
namespace {

struct NetworkCase {
    const char* name;
    const char* demoAds;
    bool revives;         // the video is watched to its end and the game goes on
    const char* logLine;  // a line the run must log; empty for none
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

class WholeGameRevive : public boot::testing::AppTest, public ::testing::WithParamInterface<NetworkCase> {
protected:
    puzzle::LattisGame* Running() {
        auto* game = Shown<screens::Game>();
        return game && game->_lattisView ? game->_lattisView->Game() : nullptr;
    }
    bool InState(puzzle::LattisState* (*pick)(puzzle::LattisGame&)) {
        puzzle::LattisGame* game = Running();
        return game && game->CurrentState() == pick(*game);
    }
};

puzzle::LattisState* Revive(puzzle::LattisGame& game) { return game.revive.get(); }
puzzle::LattisState* Playing(puzzle::LattisGame& game) { return game.playing.get(); }
puzzle::LattisState* End(puzzle::LattisGame& game) { return game.end.get(); }

TEST_P(WholeGameRevive, TheRevivePhaseEnds) {
    ReturningPlayer();
    demoAds = GetParam().demoAds;
    log::Capture capture;
    Start();
    scene->AddAutoPlayer();

    ASSERT_TRUE(StepUntil([this] { return InState(Revive); }, 60 * 60 * 30)) << "a game runs out of moves";
    EXPECT_FALSE(StoredBlocks()->backupGame.has_value()) << "the saved game is dropped in the revive state";
    ASSERT_TRUE(StepUntil([this] { return !InState(Revive); }, 60 * 60)) << "the revive state never hangs";

    EXPECT_EQ(InState(End), !GetParam().revives);
    EXPECT_EQ(data::Data::Get<data::UserAds>()->rewardVideoCount, GetParam().revives ? 1 : 0);
    if (*GetParam().logLine) {
        EXPECT_TRUE(capture.Contains(GetParam().logLine));
    }
    if (GetParam().revives) {
        ASSERT_TRUE(StepUntil([this] { return InState(Playing); }));
        ASSERT_TRUE(StepUntil([this] { return StoredBlocks()->backupGame.has_value(); }))
            << "saved again at the next entry into playing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Networks, WholeGameRevive,
    ::testing::Values(NetworkCase{"VideoWatched", "rewarded:delay-0.5", true, ""},
                      NetworkCase{"VideoLongerThanTheBar", "rewarded:delay-0.5-length-12", true, ""},
                      NetworkCase{"NeverLoads", "rewarded:never", false, "Rewarded Note Ready"},
                      NetworkCase{"EveryLoadFails", "rewarded:fail-100000", false, "Rewarded Note Ready"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::revive
