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
#include "board_view/BlockDraggable.h"
#include "board_view/UnitView.h"
#include "listeners/ScoreRecorder.h"
#include "screens/ConfirmDialog.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "screens/MenuInHome.h"
#include "tutorial/TutorialParameter.h"

namespace blocks::tutorial {
namespace {

using board_view::BlockView;
using screens::Game;

constexpr const char* kGamePath = "GUI/GroupScene/Game";
constexpr const char* kDialogs = "GUI/GroupDialog";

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

// Restarting from the pause menu in the middle of the first step: the new game is a normal one,
// and the first piece dropped on its board is placed there, scored and shown like any other.
TEST_F(FirstStartTest, ARestartFromThePauseMenuDuringTheTutorialPlaysANormalGame) {
    Start();
    Tap(WaitShown<ads::GDPR>()->agreeButton->Owner());
    ASSERT_NE(WaitShown<Game>(), nullptr);
    StepUntilPlaying();
    puzzle::LattisGame* tutorialGame = &Running();
    Frames(60);  // the hand and the pulsing ghost are under way

    Back();
    ASSERT_NE(WaitShown<screens::MenuInGame>(), nullptr);
    Tap(std::string(kDialogs) + "/MenuInGame/Card/Reset");
    ASSERT_NE(WaitShown<screens::ConfirmDialog>(), nullptr);
    Tap(std::string(kDialogs) + "/Confirm/Card/Button0");
    ASSERT_TRUE(WaitGone<screens::MenuInGame>());
    StepUntilPlaying();
    ASSERT_NE(&Running(), tutorialGame);
    EXPECT_FALSE(Running().masterMode.Timer.enable);
    EXPECT_EQ(View().FindStateView(*Running().playing), View()._playingView);
    EXPECT_TRUE(Find(std::string(kGamePath) + "/Pause")->ActiveInHierarchy()) << "the pause button is back";

    const puzzle::Grid empty(8, 8);
    ASSERT_EQ(Running().board.values, empty) << "a fresh board, not the tutorial's";
    const int slot = 1;  // the tutorial offered only slot 0
    const puzzle::Grid piece = Running().NextGeometricAt(slot).values;
    Drag(slot, 2, 2);
    ASSERT_TRUE(StepUntil([this] { return InPlaying(); }));

    puzzle::Grid expected = empty;
    int cells = 0;
    for (int y = 0; y < piece.Rows(); ++y) {
        for (int x = 0; x < piece.Columns(); ++x) {
            if (piece.At(x, y) <= 0) continue;
            expected.Set(2 + x, 2 + y, piece.At(x, y));
            ++cells;
        }
    }
    EXPECT_EQ(Running().board.values, expected) << "the drop went to the new game";
    EXPECT_TRUE(Running().NextGeometricAt(slot).removed);
    EXPECT_EQ(Running().score, cells);
    EXPECT_EQ(Shown<Game>()->scoreRecorder->GetScore(), cells);
    for (int i = 0; i < 3; ++i) {
        if (i == slot) continue;
        EXPECT_TRUE(View().nextBlocks[static_cast<std::size_t>(i)]->Draggable()->Enable()) << "slot " << i;
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(View().board->ViewAt(x, y)->Value(), expected.At(x, y)) << x << "," << y;
        }
    }
    EXPECT_FALSE(View().Owner().Find("NoticeBlock")->ActiveInHierarchy()) << "no ghost at the old target";
    EXPECT_GT(View().snapBlock->Owner().WorldPosition().y, 2000) << "no ghost where the piece went";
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
