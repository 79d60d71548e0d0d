// A tutorial game on the real game view in a headless engine, played with pointer drags:
// the prepared boards, drops off target refused even where the piece fits, and the tutorial
// marked finished only once its last step's piece is down.
#include <gtest/gtest.h>

#include "analytics/Analytics.h"
#include "board_view/AutoPlayer.h"
#include "board_view/BlockView.h"
#include "board_view/GameViewTemplate.h"
#include "board_view/LattisView.h"
#include "board_view/PlayingView.h"
#include "board_view/UnitView.h"
#include "data/Data.h"
#include "data/records/TutorialRecords.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/Random.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/HandPicture.h"
#include "tutorial/PlayingViewTutorial.h"

namespace blocks::tutorial {
namespace {

using board_view::BlockView;

// Counts refused drops over a whole test and does not reset itself, so a test with two refused
// drops expects 1 after the first and 2 after the second.
class RejectCounter : public puzzle_view::LattisListener {
public:
    int rejects = 0;
    void OnRejectInsertCommand(board_view::LattisView&) override { ++rejects; }
};

// Keeps event names in the order they are logged and drops their parameters. The list belongs to
// the fixture, so a test can read it without finding this component.
class EventRecorder : public analytics::BaseAnalytis {
public:
    explicit EventRecorder(std::vector<std::string>& events) : _events(events) {}
    void LogEvent(const std::string& name, const std::vector<analytics::AnalyticParameter>&) override {
        _events.push_back(name);
    }

private:
    std::vector<std::string>& _events;
};

class TutorialPlayTest : public ::testing::Test {
protected:
    // The order matters: the memory store goes in before Data is cleared and initialised, and the
    // records are added after that. Analytics is bound before injection runs over the canvas,
    // which by then already holds the game view and the recorder.
    void SetUp() override {
        data::Data::UseStore(&store);
        data::Data::Clear();
        data::Data::Init();
        // Each mode gets a tutorial record with the same id, and that id is also what the tests
        // pass to UserTutorial::IsFinished.
        for (auto [id, shape] : {std::pair{"classic", puzzle::Shape::FULL}, std::pair{"border", puzzle::Shape::QUAD}}) {
            puzzle::MasterMode mode;
            mode.SetId(id);
            mode.Shape = shape;
            mode.Revive = puzzle::Revive{true, 1};
            data::Data::Alls<puzzle::MasterMode>().push_back(mode);
            data::MasterTutorial tutorial;
            tutorial.SetId(id);
            tutorial.modes = {id};
            data::Data::Alls<data::MasterTutorial>().push_back(tutorial);
        }
        // A fixed seed keeps the random deals that follow the tutorial the same from run to run.
        puzzle::Random::Seed(7);
        menu = &engine.Canvas().CreateChild("Menu");
        view = &board_view::BuildGameView(engine.Canvas());
        tutorialView = &InstallTutorialView(*view, menu);
        auto& analyticsObject = engine.Canvas().CreateChild("Analytics");
        auto& analytics = analyticsObject.AddComponent<analytics::Analytics>();
        analytics.analytises.emplace_back(&analyticsObject.AddComponent<EventRecorder>(events));
        engine.Injector().Bind(analytics);
        engine.Injector().InjectInto(engine.Canvas());
        listener = &engine.Canvas().CreateChild("Listener").AddComponent<RejectCounter>();
        view->AddListener(*listener);
    }
    // Data is static and outlives the fixture, so the records are cleared for the next test and
    // the store is detached before the member it points to is destroyed.
    void TearDown() override {
        data::Data::Clear();
        data::Data::UseStore(nullptr);
    }

    // The argument is rebuilt from its default and filled in before InitGame. Nothing here asserts
    // that the game got as far as playing, so a test that depends on it has to check.
    void StartTutorial(const char* modeId, bool howToPlay = false) {
        view->Argument = puzzle::GameArgument::Default();
        view->Argument.modeId = modeId;
        view->Argument.tutorial = true;
        view->Argument.howToPlay = howToPlay;
        view->InitGame();
        StepUntilPlaying();
    }
    // Gives up quietly after the limit. If the game is already in playing, the loop does nothing
    // and only the 20 animation frames run.
    void StepUntilPlaying(int limit = 600) {
        for (int i = 0; i < limit && !InPlaying(); ++i) engine.Step();
        engine.StepFrames(20);  // the pieces' appear animation
    }
    bool InPlaying() { return Game().CurrentState() == Game().playing.get(); }
    // After an accepted drop: through the clear and the deal into the next playing state.
    void StepThroughMove(int limit = 600) {
        // Playing has to be left first: right after the drop the state may not have changed yet,
        // and StepUntilPlaying would then return on the old board. After a refused drop the state
        // stays put and this loop uses up its whole limit.
        for (int i = 0; i < limit && InPlaying(); ++i) engine.Step();
        StepUntilPlaying();
    }
    puzzle::LattisGame& Game() { return *view->Game(); }
    BlockView& Slot(int index) { return *view->nextBlocks[static_cast<std::size_t>(index)]; }

    // Presses on the piece, drags it until its first cell lies over board cell (x, y), lets go.
    void Drag(int slot, int x, int y) {
        const platform::Camera& camera = engine.MainCamera();
        BlockView& piece = Slot(slot);
        platform::Vec2 finger = camera.WorldToScreenPoint(piece.Owner().WorldPosition());
        engine.PointerDown(finger);
        // The press gets a frame of its own before the first move.
        engine.Step();
        constexpr int kSteps = 16;
        for (int step = 1; step <= kSteps; ++step) {
            // Both points are measured again on every step, because the goal is for the piece's
            // first cell, not the finger, to reach the target. Any shift of the piece against the
            // finger during the drag is corrected this way.
            platform::Vec2 target = camera.WorldToScreenPoint(view->board->CellCenterWorld(x, y));
            platform::Vec2 first = camera.WorldToScreenPoint(piece.Views().front()->Owner().WorldPosition());
            platform::Vec2 wanted = finger + (target - first);
            // Moves by an equal share of what is left: 1/16 on the first step, 1/15 on the second,
            // all of it on the last. With 160 pixels to go and a steady offset, that is 10 pixels
            // each step.
            finger = finger + (wanted - finger) * (1.0f / static_cast<float>(kSteps - step + 1));
            engine.PointerMove(finger);
            engine.Step();
        }
        engine.PointerUp(finger);
        engine.Step();
    }

    platform::MemorySettingsStore store;
    platform::Engine engine;
    platform::SceneObject* menu = nullptr;
    board_view::LattisView* view = nullptr;
    PlayingViewTutorial* tutorialView = nullptr;
    RejectCounter* listener = nullptr;
    std::vector<std::string> events;
};

TEST_F(TutorialPlayTest, TwoStepsOnTheirBoardsThenNormalPlayAndOnlyThenFinished) {
    StartTutorial("classic");
    auto step = TutorialParameter::FillOne();
    ASSERT_TRUE(InPlaying());
    EXPECT_EQ(Game().board.values, step.board);
    // Step one offers only the piece in slot 0; the second step's piece comes in slot 1.
    EXPECT_FALSE(Game().NextGeometricAt(0).removed);
    EXPECT_TRUE(Game().NextGeometricAt(1).removed);
    EXPECT_TRUE(Game().NextGeometricAt(2).removed);
    EXPECT_EQ(view->txtTutorialDesc->text, "Drag the block to the target position!");
    EXPECT_FALSE(menu->ActiveSelf()) << "the menu button is hidden during the steps";
    EXPECT_FALSE(view->allowCountingScore);
    EXPECT_FALSE(view->allowBackup);

    Drag(0, 0, 0);  // the 2 x 2 fits in the empty corner, but that is not the target
    // Time for the refused piece to settle, since the next drag presses wherever the piece then
    // is.
    engine.StepFrames(30);
    EXPECT_EQ(listener->rejects, 1);
    EXPECT_EQ(Game().board.values, step.board) << "refused: nothing placed";
    EXPECT_TRUE(InPlaying());

    Drag(0, step.x, step.y);
    StepThroughMove();
    auto second = TutorialParameter::FillTwo();
    EXPECT_EQ(Game().board.values, second.board) << "the second step's board after the clear and deal";
    EXPECT_FALSE(Game().NextGeometricAt(1).removed);
    EXPECT_FALSE(data::UserTutorial::IsFinished("classic")) << "not finished before the last step";

    Drag(1, 3, 2);  // one cell above the target, where the bar fits as well
    engine.StepFrames(30);
    EXPECT_EQ(listener->rejects, 2);
    EXPECT_EQ(Game().board.values, second.board);

    Drag(1, second.x, second.y);
    StepThroughMove();

    EXPECT_TRUE(data::UserTutorial::IsFinished("classic"));
    EXPECT_TRUE(view->allowCountingScore) << "normal scoring from the next entry into playing";
    EXPECT_TRUE(view->allowBackup);
    EXPECT_TRUE(menu->ActiveSelf());
    // With the tutorial over, the playing state is served by the ordinary playing view again, not
    // by the installed tutorial view.
    EXPECT_EQ(view->FindStateView(*Game().playing), view->_playingView);
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(Game().NextGeometricAt(slot).removed) << "a real deal";
    // The whole list is compared, so a missing, extra or reordered event fails. The two refused
    // drops above leave no entry in it.
    EXPECT_EQ(events, (std::vector<std::string>{"tutorial_classic_start", "tutorial_classic_step_1_begin",
                                                "tutorial_classic_step_1_end", "tutorial_classic_step_2_begin",
                                                "tutorial_classic_step_2_end", "tutorial_classic_finish"}));
}

TEST_F(TutorialPlayTest, AskedForFromAMenuItSendsNoTutorialEventsButStillFinishes) {
    // The second argument sets howToPlay, the only difference from the start of the full run
    // above. Both pieces have their target at cell (3, 3).
    StartTutorial("classic", true);
    Drag(0, 3, 3);
    StepThroughMove();
    Drag(1, 3, 3);
    StepThroughMove();

    EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
    EXPECT_TRUE(data::UserTutorial::IsFinished("classic"));
}

TEST_F(TutorialPlayTest, TheBuiltInPlayerDropsOnTheTargetsAndPlaysOn) {
    StartTutorial("border");
    auto& player = engine.Canvas().CreateChild("AutoPlayer").AddComponent<board_view::AutoPlayer>(engine);

    // Four moves are the two tutorial steps and two of normal play; the frame cap ends the loop if
    // the player gets stuck.
    for (int i = 0; i < 3000 && player.MovesPlayed() < 4; ++i) engine.Step();

    EXPECT_TRUE(data::UserTutorial::IsFinished("border"));
    EXPECT_EQ(listener->rejects, 0) << "every tutorial drop lands on its target";
    EXPECT_GE(player.MovesPlayed(), 4) << "normal play goes on after the two steps";
}

TEST_F(TutorialPlayTest, TheRingBoardGetsItsOwnSteps) {
    StartTutorial("border");
    EXPECT_EQ(Game().board.values, TutorialParameter::BorderOne().board);
    // Here the first piece lies in slot 1 and slot 0 is empty, the reverse of the classic board,
    // so code that needs the first piece can't assume a slot.
    EXPECT_FALSE(Game().NextGeometricAt(1).removed);
    EXPECT_TRUE(Game().NextGeometricAt(0).removed);
}

// Whether any of a grid of points over the hand's whole rectangle lies over one of the cells.
bool HandCovers(const platform::Graphic& hand, const BlockView& block) {
    const platform::Rect bounds = HandPicture::Bounds();
    for (const auto* cell : block.Views()) {
        const platform::SceneObject& object = cell->Owner();
        const platform::Rect area = platform::RectTransform::Of(object)->LocalRect();
        // 25 by 25 points including the edges: i = 0 is the left side and i = 24 the full width.
        // The spacing has to stay finer than a cell, or a cell could lie between the points
        // unnoticed.
        for (int j = 0; j <= 24; ++j) {
            for (int i = 0; i <= 24; ++i) {
                const platform::Vec3 point = hand.Owner().TransformPoint(
                    {bounds.x + bounds.width * i / 24.0f, bounds.y + bounds.height * j / 24.0f, 0});
                // Going through world space into the cell's own coordinates lets a plain rectangle
                // test work even if the hand or the cell is turned or scaled.
                const platform::Vec3 local = object.InverseTransformPoint(point);
                if (area.Contains({local.x, local.y})) return true;
            }
        }
    }
    return false;
}

// The name becomes the end of the generated test's name, so it must be unique and made of letters
// and digits only.
struct HandCase {
    const char* name;
    const char* modeId;
};

class HandTest : public TutorialPlayTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandTest, PointsAtThePieceAndThenItsTargetWithoutCoveringEither) {
    StartTutorial(GetParam().modeId);
    const platform::Graphic& hand = *tutorialView->hand;
    // Near-full opacity means the fade-in is over. Waiting for it first also ensures that a later
    // drop below 0.6 is the fade-out and not the hand still appearing.
    auto shown = [&] { return hand.Enabled() && hand.color.a >= 0.99f; };
    for (int i = 0; i < 120 && !shown(); ++i) engine.Step();
    ASSERT_TRUE(shown());
    const BlockView& piece = Slot(Game().NextGeometricAt(0).removed ? 1 : 0);
    EXPECT_FALSE(HandCovers(hand, piece)) << "at the piece";
    // Kept near as well as clear of the piece: a hand far away in a corner would pass the covering
    // check alone.
    const platform::Vec3 start = hand.Owner().WorldPosition();
    EXPECT_LT((start - piece.Owner().WorldPosition()).Length(), 150) << "and near it";

    // The move ends as the fade does, at the target.
    auto fading = [&] { return hand.color.a < 0.6f; };
    for (int i = 0; i < 240 && !fading(); ++i) engine.Step();
    ASSERT_TRUE(fading());
    const BlockView& ghost = *tutorialView->noticeBlock;
    EXPECT_FALSE(HandCovers(hand, ghost)) << "at the target";
    EXPECT_LT((hand.Owner().WorldPosition() - ghost.Owner().WorldPosition()).Length(), 150) << "and near it";
}

// The lambda replaces the default numeric suffixes, so the two runs end in /Lines and /Rings.
INSTANTIATE_TEST_SUITE_P(TutorialPlayTest, HandTest,
                         ::testing::Values(HandCase{"Lines", "classic"}, HandCase{"Rings", "border"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialPlayTest, TheHandShowsTheWayAndTheGhostPulsesAtTheTarget) {
    StartTutorial("classic");
    engine.StepFrames(90);  // past the hand's first wait and fade-in
    EXPECT_TRUE(tutorialView->hand->Enabled());
    EXPECT_TRUE(tutorialView->noticeBlock->Owner().ActiveSelf());
    auto& camera = engine.MainCamera();
    // The ghost's first cell is compared with the target cell, the same reference point Drag uses,
    // and the two must agree to within one pixel on screen.
    auto ghost = camera.WorldToScreenPoint(tutorialView->noticeBlock->Views().front()->Owner().WorldPosition());
    auto target = camera.WorldToScreenPoint(view->board->CellCenterWorld(3, 3));
    EXPECT_NEAR(ghost.x, target.x, 1);
    EXPECT_NEAR(ghost.y, target.y, 1);
}

}  // namespace
}  // namespace blocks::tutorial
