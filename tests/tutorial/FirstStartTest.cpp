// The first start of the whole game in-process, played with pointer events: the consent notice,
// the tutorial's two steps on their boards (a drop one cell off the target is refused even where
// the piece fits), normal play on the board the tutorial left, and what the next start opens.
#include <gtest/gtest.h>

#include "../boot/AppFixture.h"
#include "ads/GDPR.h"
#include "board_view/AutoPlayer.h"
#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "board_view/PlayingView.h"
#include "data/records/AdsRecords.h"
#include "data/records/TutorialRecords.h"
#include "platform/ui/Controls.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInHome.h"
#include "tutorial/TutorialParameter.h"

namespace blocks::tutorial {
namespace {

using board_view::BlockView;
using screens::Game;

class FirstStartTest : public boot::testing::AppTest {
protected:
    board_view::LattisView& View() { return *Shown<Game>()->_lattisView; }
    puzzle::LattisGame& Running() { return *View().Game(); }
    bool InPlaying() { return Running().CurrentState() == Running().playing.get(); }
    void StepUntilPlaying() {
        ASSERT_TRUE(StepUntil([this] { return InPlaying(); }));
        Frames(20);  // the pieces' appear animation
    }
    void StepThroughMove() {
        ASSERT_TRUE(StepUntil([this] { return !InPlaying(); }));
        StepUntilPlaying();
    }
    // Drags the slot's piece until its first cell lies over board cell (x, y) and lets go.
    void Drag(int slot, int x, int y) {
        const platform::Camera& camera = engine->MainCamera();
        BlockView& piece = *View().nextBlocks[static_cast<std::size_t>(slot)];
        BlockView& board = *View().board;
        platform::Vec2 finger = board_view::ScreenPointOf(camera, piece.Owner());
        engine->PointerDown(finger);
        engine->Step();
        for (int step = 1, steps = 16; step <= steps; ++step) {
            platform::Vec2 wanted = board_view::FingerForCell(camera, board, piece, finger, x, y);
            finger = finger + (wanted - finger) * (1.0f / static_cast<float>(steps - step + 1));
            engine->PointerMove(finger);
            engine->Step();
        }
        engine->PointerUp(finger);
        Frames(30);
    }
    bool StoredTutorialFinished() {
        platform::ManualWallClock clock;
        platform::SqliteSettingsStore store(platform::SqliteDatabase::Open(folder, clock));
        return store.Read("Blocks_UserTutorial").find("\"finished\":true") != std::string::npos;
    }
};

TEST_F(FirstStartTest, NoticeTutorialStepsNormalPlayAndTheNextStartResumes) {
    Start();
    ASSERT_NE(WaitShown<ads::GDPR>(), nullptr);
    Back();  // the back key agrees too
    ASSERT_NE(WaitShown<Game>(), nullptr);
    StepUntilPlaying();
    auto first = TutorialParameter::FillOne();
    ASSERT_EQ(Running().board.values, first.board);

    Drag(0, 0, 0);  // fits in the empty corner, but it is not the target
    EXPECT_TRUE(InPlaying());
    EXPECT_EQ(Running().board.values, first.board);
    Drag(0, first.x, first.y);
    StepThroughMove();

    auto second = TutorialParameter::FillTwo();
    ASSERT_EQ(Running().board.values, second.board);
    EXPECT_FALSE(StoredTutorialFinished()) << "finished only after the last step";
    Drag(1, second.x, second.y - 1);  // one cell above the target: the bar fits there too
    EXPECT_EQ(Running().board.values, second.board);
    Drag(1, second.x, second.y);
    StepThroughMove();

    EXPECT_TRUE(StoredTutorialFinished());
    EXPECT_EQ(View().FindStateView(*Running().playing), View()._playingView) << "normal play";
    EXPECT_TRUE(View().allowCountingScore);
    ASSERT_TRUE(StepUntil([this] { return StoredBlocks() && StoredBlocks()->backupGame.has_value(); }))
        << "the game after the tutorial is saved as a normal one";

    Stop();
    Start();
    ASSERT_NE(WaitShown<Game>(), nullptr);
    EXPECT_EQ(Shown<ads::GDPR>(), nullptr) << "no notice once the tutorial is finished";
    EXPECT_TRUE(Shown<Game>()->Argument().backup.has_value());
    EXPECT_FALSE(Shown<Game>()->Argument().tutorial);
}

TEST_F(FirstStartTest, QuittingDuringTheTutorialOffersItAgain) {
    Start();
    Tap(WaitShown<ads::GDPR>()->agreeButton->Owner());
    ASSERT_NE(WaitShown<Game>(), nullptr);
    StepUntilPlaying();
    Drag(0, 3, 3);
    StepThroughMove();

    Stop();
    Start();
    EXPECT_NE(WaitShown<ads::GDPR>(), nullptr);
    EXPECT_FALSE(StoredTutorialFinished());
}

}  // namespace
}  // namespace blocks::tutorial

namespace blocks::tutorial {
namespace {

// The built-in player from an empty data folder: it agrees to the notice, plays both steps on
// their targets, plays on, takes the revive it is offered and reaches the end of its games.
TEST_F(FirstStartTest, TheBuiltInPlayerGetsThroughTheFirstStartAndTakesTheRevive) {
    Start();
    scene->AddAutoPlayer();
    auto* player = engine->Canvas().GetComponentInChildren<board_view::AutoPlayer>();
    ASSERT_NE(player, nullptr);

    // The game the tutorial led into is still a tutorial game and offers no revive; the next does.
    ASSERT_TRUE(StepUntil([&] { return player->VideosStarted() > 0; }, 60 * 60 * 20));
    EXPECT_TRUE(StoredTutorialFinished());
    ASSERT_TRUE(StepUntil([this] { return Shown<Game>() && InPlaying(); }, 60 * 60)) << "revived, the game goes on";
    EXPECT_EQ(data::Data::Get<data::UserAds>()->rewardVideoCount, 1);

    ASSERT_TRUE(StepUntil([this] { return Running().CurrentState() == Running().end.get(); }, 60 * 60 * 20))
        << "and ends at the next game over, without a second offer";
    EXPECT_EQ(player->VideosStarted(), 1);
}

}  // namespace
}  // namespace blocks::tutorial

namespace blocks::tutorial {
namespace {

platform::SceneObject* FindNamed(platform::SceneObject& from, const std::string& name) {
    if (from.Name() == name && from.ActiveInHierarchy()) return &from;
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        if (auto* found = FindNamed(from.Child(i), name)) return found;
    }
    return nullptr;
}

TEST_F(FirstStartTest, HowToPlayFromTheHomeMenuReplaysATutorial) {
    ReturningPlayer();
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap(*FindNamed(engine->Canvas(), "Settings"));
    ASSERT_NE(WaitShown<screens::MenuInHome>(), nullptr);

    Tap(*FindNamed(Shown<screens::MenuInHome>()->Owner(), "HowToPlayBorder"));
    ASSERT_NE(WaitShown<Game>(), nullptr);
    EXPECT_EQ(Shown<screens::Home>(), nullptr);
    EXPECT_EQ(Shown<screens::MenuInHome>(), nullptr);
    EXPECT_TRUE(Shown<Game>()->Argument().howToPlay);
    StepUntilPlaying();
    EXPECT_EQ(Running().board.values, TutorialParameter::BorderOne().board);
}

TEST_F(FirstStartTest, AModeCoveredByAFinishedTutorialStartsAsANormalGame) {
    ReturningPlayer();  // the "classic" tutorial, which also covers "limit", is finished
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap(*FindNamed(engine->Canvas(), "Mode_limit"));
    ASSERT_NE(WaitShown<Game>(), nullptr);
    EXPECT_FALSE(Shown<Game>()->Argument().tutorial);
}

}  // namespace
}  // namespace blocks::tutorial
