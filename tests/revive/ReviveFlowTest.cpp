// The whole revive flow on the real game view and window manager in a headless engine: a game
// runs out of moves, the revive view plays its notice, the decision offers (or not) the dialog,
// and the player's taps and back key decide between a revive and the end.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "board_view/AutoPlayer.h"
#include "board_view/BlockView.h"
#include "board_view/GameViewTemplate.h"
#include "board_view/LattisView.h"
#include "data/Data.h"
#include "gui/GUI.h"
#include "gui/GroupDialog.h"
#include "gui/GuiRoot.h"
#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/ui/Controls.h"
#include "puzzle/Pattern.h"
#include "puzzle/Random.h"
#include "revive/ReviveDecision.h"
#include "revive/ReviveDialog.h"
#include "FakeRewardedVideos.h"

namespace blocks::revive {
namespace {

using testing::FakeRewardedVideos;

// Drives the revive flow frame by frame on a headless engine. The constructor puts an in-memory
// store under the game data, adds two modes, binds what the dialog and the decision need and
// installs the decision on the view. A test calls Start, RunOutOfMoves and StepToDecision in that
// order, then taps, presses back or just waits, and steps until the game is playing or has ended.
// Game data and random seed are reached through static calls, so they are set for each test here
// and the store is taken away again afterwards.
class ReviveFlowTest : public ::testing::Test {
protected:
    // The order matters: the store is in place before Clear and Init touch the data, and the modes
    // are added after Init. The injection pass over the canvas comes after the bindings and after
    // the decision is installed on the view.
    ReviveFlowTest()
        : view(board_view::BuildGameView(engine.Canvas())), root(gui::BuildGuiRoot(engine, engine.Canvas())) {
        data::Data::UseStore(&store);
        data::Data::Clear();
        data::Data::Init();
        // "classic" allows one revive a game. "plain" has no revive settings at all, which is
        // refused by a different rule than settings that are switched off.
        AddMode("classic", puzzle::Revive{true, 1});
        AddMode("plain", std::nullopt);
        puzzle::Random::Seed(11);
        engine.Injector().Bind(engine);
        engine.Injector().Bind(root.gui);
        engine.Injector().Bind<IRewardedVideos>(videos);
        RegisterReviveDialogTemplate(engine.Templates());
        decision = &InstallReviveDecision(view);
        engine.Injector().InjectInto(engine.Canvas());
        engine.Step();
    }
    // The data is cleared while the store is still attached, and the store is detached here
    // because the member itself is destroyed right after this body.
    ~ReviveFlowTest() override {
        data::Data::Clear();
        data::Data::UseStore(nullptr);
    }

    static void AddMode(const char* id, std::optional<puzzle::Revive> revive) {
        puzzle::MasterMode mode;
        mode.SetId(id);
        mode.Revive = revive;
        data::Data::Alls<puzzle::MasterMode>().push_back(mode);
    }

    // Can be called again for another game on the same view. The argument is set before InitGame,
    // and Game() is fetched afresh on each check.
    void Start(const char* modeId) {
        view.Argument = puzzle::GameArgument::Default();
        view.Argument.modeId = modeId;
        view.InitGame();
        StepUntil([this] { return InState(Game().playing.get()); });
    }
    // Deals three 2 x 2 pieces and turns the board into a checkerboard: nothing fits any more.
    void RunOutOfMoves() {
        // Clearing the removed flag puts a piece back into a slot that was already played. A 2 x 2
        // piece needs four adjoining free cells, which a checkerboard never has.
        for (int slot = 0; slot < 3; ++slot) {
            Game().NextGeometricAt(slot).values = puzzle::Pattern::b2;
            Game().NextGeometricAt(slot).removed = false;
        }
        puzzle::CheatEndGameCommand cheat;
        Game().Execute(cheat);
        StepUntil([this] { return InState(Game().revive.get()); });
    }
    // Through the out-of-moves sweep and notice to the decision: the dialog when one is offered.
    ReviveDialog* StepToDecision() {
        // Ends either way: the dialog shows, or the game leaves the revive state without one. The
        // loop after it lets the dialog's transition finish before a test taps.
        StepUntil([this] { return Dialog() != nullptr || !InState(Game().revive.get()); }, 600);
        while (root.dialogs.InTransition()) engine.Step();
        return Dialog();
    }
    ReviveDialog* Dialog() {
        auto builder = root.gui.Showing<ReviveDialog>();
        return builder ? builder->Window() : nullptr;
    }
    void StepUntil(const std::function<bool()>& done, int limit = 900) {
        // The condition is tested before each step, so one that already holds costs no frame.
        for (int i = 0; i < limit && !done(); ++i) engine.Step();
        ASSERT_TRUE(done()) << "did not happen within " << limit << " frames";
    }
    // Playing and end are the two ways out of the revive state. The 900 frames outlast the bar, so
    // a test may call this without any input.
    void StepUntilSettled() {
        StepUntil([this] { return InState(Game().end.get()) || InState(Game().playing.get()); }, 900);
    }

    void Tap(const platform::SceneObject& object) { engine.Tap(object); }
    void PressBack() { engine.PressBack(); }

    puzzle::LattisGame& Game() { return *view.Game(); }
    bool InState(const puzzle::LattisState* state) { return Game().CurrentState() == state; }

    platform::MemorySettingsStore store;
    FakeRewardedVideos videos{true};
    // The engine is declared before the view and the root that are built from it, and after the
    // store and the videos, which therefore outlive it.
    platform::Engine engine;
    board_view::LattisView& view;
    gui::GuiRoot root;
    ReviveDecision* decision = nullptr;
};

TEST_F(ReviveFlowTest, WatchingTheVideoRevivesWithThreeNewPiecesAndOnlyOncePerGame) {
    Start("classic");
    RunOutOfMoves();
    ReviveDialog* dialog = StepToDecision();
    ASSERT_NE(dialog, nullptr);

    Tap(dialog->btnWatchAd->Owner());
    ASSERT_EQ(videos.shown, 1);
    // 360 frames pass with the video open and the revive must still be granted, so the bar may not
    // end the game meanwhile.
    engine.StepFrames(6 * 60);  // a video longer than the bar
    videos.WatchToTheEnd();
    StepUntilSettled();

    ASSERT_TRUE(InState(Game().playing.get())) << "the game goes on";
    EXPECT_FALSE(Game().revive->cleanUp.empty()) << "part of the board was cleared";
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(Game().NextGeometricAt(slot).removed);
    EXPECT_EQ(decision->ReviveCount(), 1);

    // Capturing starts only now, so the refusal found below belongs to the second round.
    log::Capture capture;
    RunOutOfMoves();
    EXPECT_EQ(StepToDecision(), nullptr) << "no second offer";
    StepUntilSettled();
    EXPECT_TRUE(InState(Game().end.get()));
    // Both numbers are equal in this line: the refusal begins as soon as the count reaches the
    // configured one.
    EXPECT_TRUE(capture.Contains("Revive Count 1 > reviveConfig.count 1"));
}

TEST_F(ReviveFlowTest, TheBackKeyDeclinesAndTheGameEnds) {
    Start("classic");
    RunOutOfMoves();
    ASSERT_NE(StepToDecision(), nullptr);

    PressBack();
    StepUntilSettled();

    EXPECT_TRUE(InState(Game().end.get()));
    EXPECT_EQ(videos.shown, 0);
}

TEST_F(ReviveFlowTest, LettingTheBarRunOutEndsTheGame) {
    Start("classic");
    RunOutOfMoves();
    ASSERT_NE(StepToDecision(), nullptr);

    StepUntilSettled();

    EXPECT_TRUE(InState(Game().end.get()));
}

TEST_F(ReviveFlowTest, AVideoClosedEarlyEndsTheGameOnceTheBarRunsOut) {
    Start("classic");
    RunOutOfMoves();
    Tap(StepToDecision()->btnWatchAd->Owner());
    engine.StepFrames(60);
    // Only the close callback comes, not the one for a video watched to its end, so nothing is
    // granted and the bar decides.
    videos.onClose();

    StepUntilSettled();

    EXPECT_TRUE(InState(Game().end.get()));
}

TEST_F(ReviveFlowTest, TheBuiltInPlayerTakesTheRevive) {
    Start("classic");
    auto& player = engine.Canvas().CreateChild("AutoPlayer").AddComponent<board_view::AutoPlayer>(engine);
    RunOutOfMoves();
    ASSERT_NE(StepToDecision(), nullptr);

    // The player gets 120 frames to find and tap the button by itself; the test taps nothing.
    StepUntil([this] { return videos.shown > 0; }, 120);
    engine.StepFrames(5 * 60);  // the player leaves the video alone
    videos.WatchToTheEnd();
    StepUntil([this] { return InState(Game().playing.get()); });

    EXPECT_EQ(player.VideosStarted(), 1);
    EXPECT_EQ(decision->ReviveCount(), 1);
}

struct NoOfferCase {
    const char* name;
    const char* modeId;
    bool videoReady;
    const char* logLine;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const NoOfferCase& c, std::ostream* os) { *os << c.name; }

class ReviveNotOffered : public ReviveFlowTest, public ::testing::WithParamInterface<NoOfferCase> {};

TEST_P(ReviveNotOffered, TheGameEndsWithoutADialog) {
    videos.ready = GetParam().videoReady;
    Start(GetParam().modeId);
    log::Capture capture;
    RunOutOfMoves();

    EXPECT_EQ(StepToDecision(), nullptr);
    StepUntilSettled();

    EXPECT_TRUE(InState(Game().end.get()));
    EXPECT_TRUE(capture.Contains(GetParam().logLine)) << ::testing::PrintToString(capture.Lines());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviveNotOffered,
                         ::testing::Values(NoOfferCase{"NoVideoReady", "classic", false, "Rewarded Note Ready"},
                                           NoOfferCase{"ModeWithoutRevive", "plain", true, "Revive Config Null"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviveFlowTest, ANewGameHasItsOwnCount) {
    Start("classic");
    RunOutOfMoves();
    ASSERT_NE(StepToDecision(), nullptr);
    PressBack();
    StepUntilSettled();

    // The first game used up its single offer although it was declined. A count carried over would
    // stand at 1 of 1 and refuse this one.
    Start("classic");
    RunOutOfMoves();
    EXPECT_NE(StepToDecision(), nullptr);
}

}  // namespace
}  // namespace blocks::revive
