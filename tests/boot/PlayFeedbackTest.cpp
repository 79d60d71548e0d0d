// What a player sees of their play, on the real game drawn headless: two bars in the tray stay
// apart, the ring board tints its rings, the countdown warns in its last seconds and a beaten
// best is celebrated. With BLOCKS_WRITE_SCREENSHOTS=1 each checked frame is also written to
// docs/screenshots/.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "AppFixture.h"
#include "board_view/BlockView.h"
#include "board_view/ClockWarning.h"
#include "board_view/LattisView.h"
#include "board_view/Palette.h"
#include "board_view/ReviveView.h"
#include "board_view/UnitView.h"
#include "gui/Theme.h"
#include "listeners/ScoreRecorder.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Controls.h"
#include "revive/ReviveDialog.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/Confetti.h"
#include "retention/EnjoyingDialog.h"
#include "sound/SoundContent.h"
#include "sound/Sounds.h"
#include "platform/audio/Audio.h"

namespace blocks::boot {
namespace {

using screens::FinishGame;
using screens::Game;
using screens::Home;

class PlayFeedbackTest : public testing::AppTest {
protected:
    // A returning player (both tutorials seen) with the given best in classic, in a game of `mode`.
    puzzle::LattisGame* PlayMode(const std::string& mode, int classicBest = 0, bool videos = false) {
        ReturningPlayer();
        StoreBeforeStart("Blocks_UserTutorial", R"([{"id": "classic", "finished": true}, {"id": "border", "finished": true}])");
        if (classicBest > 0) {
            StoreBeforeStart("Blocks_UserBlocks", R"({"Records": [{"modeId": "classic", "hightScore": )" +
                                                      std::to_string(classicBest) + R"(}], "totalScore": 0})");
        }
        if (!videos) demoAds = "rewarded:never";  // a game over goes straight to its dialog
        Start(true);
        EXPECT_NE(WaitShown<Home>(), nullptr);
        Tap("GUI/GroupScene/Home/Modes/Mode_" + mode);
        game = WaitShown<Game>();
        auto playing = [this] {
            auto* lattis = Running();
            return lattis && lattis->CurrentState() == lattis->playing.get();
        };
        return StepUntil(playing) ? Running() : nullptr;
    }
    board_view::LattisView& View() { return *game->_lattisView; }


    Game* game = nullptr;
};

// The edges, in layout units, of a waiting piece's leftmost and rightmost cells.
struct Span {
    float left, right;
};
Span SpanOf(const board_view::BlockView& piece) {
    const auto& cells = piece.Views();
    // A cell is its pitch less the spacing, on screen as in the view.
    const auto small = board_view::BlockView::kSmall;
    const float pitch = cells[1]->Owner().WorldPosition().x - cells[0]->Owner().WorldPosition().x;
    const float half = pitch * small.cellSize / small.Pitch() / 2;
    return {cells.front()->Owner().WorldPosition().x - half, cells.back()->Owner().WorldPosition().x + half};
}

TEST_F(PlayFeedbackTest, TwoFiveCellBarsInTheTrayKeepAClearGap) {
    puzzle::LattisGame* lattis = PlayMode("classic");
    ASSERT_NE(lattis, nullptr);
    puzzle::Grid bar(1, 5);
    for (int x = 0; x < 5; ++x) bar.Set(x, 0, 5);
    for (int slot = 0; slot < 3; ++slot) lattis->NextGeometricAt(slot).values = bar;
    View().ShowNextBlock();
    Frames(30);  // the appear animation has ended

    const Span left = SpanOf(*View().nextBlocks[0]);
    const Span middle = SpanOf(*View().nextBlocks[1]);
    const Span right = SpanOf(*View().nextBlocks[2]);
    EXPECT_GE(middle.left - left.right, 12) << "the bars read as two";
    EXPECT_GE(right.left - middle.right, 12);
    EXPECT_GE(left.left, -270) << "and stay on the screen";
    EXPECT_LE(right.right, 270);
    Snapshot("tray-two-bars.png");
}

TEST_F(PlayFeedbackTest, TheRingBoardTintsEveryOtherRing) {
    ASSERT_NE(PlayMode("border"), nullptr);
    Frames(30);  // the pieces have appeared
    board_view::BlockView& board = *View().board;
    // One empty cell per ring, from the outside in, on the top row's diagonal.
    using board_view::Palette::CellColors;
    const platform::Color expected[] = {CellColors::Day().empty, CellColors::Day().ringTint, CellColors::Day().empty};
    for (int ring = 0; ring < 3; ++ring) {
        board_view::UnitView& cell = *board.ViewAt(ring, ring);
        ASSERT_EQ(cell.Value(), 0);
        EXPECT_EQ(cell.Back()->color, expected[ring]) << "ring " << ring;
    }
    EXPECT_EQ(board.ViewAt(3, 3)->Back()->color, board_view::Palette::CellColors::Day().blocked);
    Snapshot("ring-board.png");
}

TEST_F(PlayFeedbackTest, TheClockWarnsAndPulsesInItsLastFiveSeconds) {
    puzzle::LattisGame* lattis = PlayMode("limit");
    ASSERT_NE(lattis, nullptr);
    platform::SceneObject* timer = Find("GUI/GroupScene/Game/Timer");
    ASSERT_NE(timer, nullptr);
    auto* warning = timer->GetComponent<board_view::ClockWarning>();
    ASSERT_NE(warning, nullptr);
    Frames(10);
    EXPECT_FALSE(warning->Warning());
    EXPECT_EQ(warning->fill->color, gui::theme::Paint(gui::theme::kTimerFill).Initial());

    lattis->timeRemain = 3.8f;
    float largest = 1;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        largest = std::max(largest, timer->LocalScale().x);
    }
    EXPECT_TRUE(warning->Warning());
    EXPECT_EQ(warning->fill->color, gui::theme::Paint(gui::theme::kTimerWarning).Initial());
    EXPECT_GT(largest, 1.05f) << "it pulsed";
    lattis->timeRemain = 2.5f;  // halfway through a second: the pulse at its largest
    Frames(1);
    Snapshot("clock-warning.png");
}

TEST_F(PlayFeedbackTest, ATimedGameThatRunsOutSaysTimesUpBeforeItsDialog) {
    puzzle::LattisGame* lattis = PlayMode("limit");
    ASSERT_NE(lattis, nullptr);
    lattis->timeRemain = 0.05f;
    ASSERT_TRUE(StepUntil([&] { return lattis->ended == puzzle::EndGame::TimeOut; }));
    Frames(20);
    auto* notice = Find("GUI/GroupScene/Game/GameView/GameView/Notice/Text");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<platform::Text>()->text, board_view::EndView::kTimesUp);
    EXPECT_EQ(Shown<FinishGame>(), nullptr) << "not yet";
    Snapshot("times-up.png");
    EXPECT_NE(WaitShown<FinishGame>(), nullptr);
}

TEST_F(PlayFeedbackTest, TheReviveOfferIsDeclinedWithItsNoThanksButton) {
    ASSERT_NE(PlayMode("classic", 0, true), nullptr);
    game->EndGameOutOfMove();
    revive::ReviveDialog* offer = WaitShown<revive::ReviveDialog>();
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->btnNoThanks, nullptr);
    // The watch button says what a tap does before the bar runs out.
    auto* caption = offer->btnWatchAd->Owner().Find("Label")->GetComponent<platform::Text>();
    EXPECT_NE(caption->text.find("video ad"), std::string::npos) << caption->text;
    Snapshot("revive-dialog.png");

    Tap(offer->btnNoThanks->Owner());
    EXPECT_NE(WaitShown<FinishGame>(), nullptr) << "the game ends";
    EXPECT_EQ(Running()->ended, puzzle::EndGame::OutOfMove);
}

struct BestCase {
    const char* name;
    int previousBest;
    int score;
    bool effects;  // the effects switch
    bool celebrated;
};

class NewBest : public PlayFeedbackTest, public ::testing::WithParamInterface<BestCase> {};

// A beaten best gets the line, a burst of confetti that is gone within two seconds and takes
// no tap, and the jingle, an effect the effects switch silences.
TEST_P(NewBest, TheGameOverDialogSaysSoOnlyWhenTheBestWasBeaten) {
    audio = std::make_unique<platform::RecordingAudio>();
    for (const sound::GameClip& clip : sound::GameClips()) audio->AddClip(clip.name, {}, clip.use);
    StoreBeforeStart("Fundamental_Sounds_UserSound",
                     std::string(R"({"enableBGM": true, "enableSFX": )") + (GetParam().effects ? "true}" : "false}"));
    puzzle::LattisGame* lattis = PlayMode("classic", GetParam().previousBest);
    ASSERT_NE(lattis, nullptr);
    game->scoreRecorder->SetScore(GetParam().score);
    lattis->tally.piecesPlaced = 17;
    lattis->tally.linesCleared = 6;
    lattis->tally.longestStreak = 3;
    game->EndGameOutOfMove();
    FinishGame* finish = WaitShown<FinishGame>();
    ASSERT_NE(finish, nullptr);
    Frames(18);  // a moment into the celebration
    EXPECT_EQ(finish->FigureText(FinishGame::kPieces), "17") << "the card shows the game's tally";

    EXPECT_EQ(finish->Score(), GetParam().score);
    EXPECT_EQ(finish->IsNewBest(), GetParam().celebrated);
    EXPECT_EQ(finish->newBest->ActiveSelf(), GetParam().celebrated);
    EXPECT_EQ(finish->confetti->Flying(), GetParam().celebrated);
    const auto effects = audio->Effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), sound::Sounds::NEW_BEST),
              GetParam().celebrated && GetParam().effects ? 1 : 0);
    if (!GetParam().celebrated) return;
    Snapshot("new-best.png");

    // Play again through the falling confetti.
    platform::SceneObject* playAgain = finish->Owner().Find("Card/PlayAgain");
    ASSERT_NE(playAgain, nullptr);
    ASSERT_TRUE(finish->confetti->Flying());
    Tap(*playAgain);
    // The button closes the dialog, or first asks whether the player enjoys the game.
    EXPECT_TRUE(StepUntil([this] { return !Shown<FinishGame>() || Shown<retention::EnjoyingDialog>(); }))
        << "the tap reached the button";
}

TEST_F(PlayFeedbackTest, TheConfettiIsGoneWithinTwoSeconds) {
    ASSERT_NE(PlayMode("classic", 40), nullptr);
    game->scoreRecorder->SetScore(120);
    game->EndGameOutOfMove();
    FinishGame* finish = WaitShown<FinishGame>();
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->confetti->Flying());
    int frames = 0;
    while (finish->confetti->Flying() && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 50) << "about a second and a half of it";
    EXPECT_LE(frames, 120);
    for (platform::Image* piece : finish->confetti->Pieces()) EXPECT_FALSE(piece->Owner().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(PlayFeedbackTest, NewBest,
                         ::testing::Values(BestCase{"Beaten", 40, 120, true, true},
                                           BestCase{"BeatenWithEffectsOff", 40, 120, false, true},
                                           BestCase{"NotReached", 400, 120, true, false},
                                           BestCase{"Equalled", 120, 120, true, false},
                                           BestCase{"FirstGameOfTheMode", 0, 120, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::boot
