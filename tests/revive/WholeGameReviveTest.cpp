// Whole games of the built-in player on the real start-up scene while the demo ad network
// misbehaves in each way it can: the revive state always ends, in a revive or in the end.
#include <gtest/gtest.h>

#include <ostream>

#include "../boot/AppFixture.h"
#include "board_view/AutoPlayer.h"
#include "board_view/LattisView.h"
#include "data/records/AdsRecords.h"
#include "log/Log.h"
#include "platform/services/ads/DemoAdOverlay.h"
#include "platform/ui/Controls.h"
#include "revive/ReviveDialog.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/Home.h"

namespace blocks::revive {
namespace {

struct NetworkCase {
    const char* name;
    const char* demoAds;
    bool revives;         // the video is watched to its end and the game goes on
    const char* logLine;  // a line the run must log; empty for none
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

// The whole game, asked which state its running game is in.
class RevivingAppTest : public boot::testing::AppTest {
protected:
    bool InState(puzzle::LattisState* (*pick)(puzzle::LattisGame&)) {
        puzzle::LattisGame* game = Running();
        return game && game->CurrentState() == pick(*game);
    }
};

class WholeGameRevive : public RevivingAppTest, public ::testing::WithParamInterface<NetworkCase> {};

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
    EXPECT_TRUE(StoredBlocks()->backupGame.has_value()) << "the game over stays saved in the revive state";
    ASSERT_TRUE(StepUntil([this] { return !InState(Revive); }, 60 * 60)) << "the revive state never hangs";

    EXPECT_EQ(InState(End), !GetParam().revives);
    if (!GetParam().revives) {
        EXPECT_FALSE(StoredBlocks()->backupGame.has_value()) << "the end drops it";
    }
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

namespace blocks::revive {
namespace {

// A game killed while its revive is on offer, or while the video for it plays, is not lost:
// the next start reopens it at its game over, offers the revive again, and a decline ends it
// with its points in the total.
struct KillCase {
    const char* name;
    bool duringTheVideo;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KilledDuringTheRevive : public RevivingAppTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledDuringTheRevive, ReopensAtTheGameOverAndCountsWhenItEnds) {
    ReturningPlayer();
    demoAds = "rewarded:delay-0.5-length-30";
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Modes/Mode_classic");
    ASSERT_TRUE(StepUntil([this] { return InState(Playing); }));
    ASSERT_TRUE(PlaceFirstFit(*Running()));
    ASSERT_TRUE(StepUntil([this] { return InState(Playing) && Running()->score > 0; }));
    Shown<screens::Game>()->EndGameOutOfMove();  // a checkerboard: nothing fits but single cells
    ASSERT_TRUE(StepUntil([this] { return InState(Revive); })) << "the dealt pieces hold no single cell";
    ReviveDialog* offer = WaitShown<ReviveDialog>();
    ASSERT_NE(offer, nullptr);
    if (GetParam().duringTheVideo) {
        ASSERT_TRUE(StepUntil([offer] { return offer->btnWatchAd->interactable; }));
        Tap(offer->btnWatchAd->Owner());
        ASSERT_TRUE(StepUntil([this] { return Find(platform::ads::kDemoAdOverlayName) != nullptr; }));
    }
    const puzzle::Grid board = Running()->board.values;
    const int score = Running()->score;
    auto stored = StoredBlocks();
    ASSERT_TRUE(stored && stored->backupGame) << "the game over is saved";
    EXPECT_EQ(stored->backupGame->board.values, board);
    EXPECT_EQ(stored->backupGame->score, score);
    EXPECT_EQ(stored->totalScore, 0);

    Stop();
    Start();
    ASSERT_NE(WaitShown<screens::Game>(), nullptr);
    ASSERT_TRUE(StepUntil([this] { return InState(Revive); })) << "reopened at its game over";
    EXPECT_EQ(Running()->board.values, board);
    ASSERT_NE(WaitShown<ReviveDialog>(), nullptr) << "offered again";
    Back();  // declines
    ASSERT_NE(WaitShown<screens::FinishGame>(), nullptr);
    stored = StoredBlocks();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->backupGame);
    EXPECT_EQ(stored->totalScore, score);
    EXPECT_EQ(stored->HightScore("classic"), score);
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledDuringTheRevive,
                         ::testing::Values(KillCase{"WhileOffered", false}, KillCase{"WhileTheVideoPlays", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::revive
