// The application booted headless and driven like a player: the first window of a start,
// choosing a mode, the saved game across a kill, the pause menu, the back key and the end
// of a game.
#include "AppFixture.h"
#include "board_view/LattisView.h"
#include "data/records/LoadingRecords.h"
#include "ads/GDPR.h"
#include "platform/ui/Controls.h"
#include "data/records/TutorialRecords.h"
#include "listeners/ScoreRecorder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "screens/ConfirmDialog.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"

namespace blocks::boot {
namespace {

using screens::ConfirmDialog;
using screens::FinishGame;
using screens::Game;
using screens::Home;
using screens::MenuInGame;

// Object paths from the canvas; the tests append child names to them for Find and Tap.
constexpr const char* kHomePath = "GUI/GroupScene/Home";
constexpr const char* kGamePath = "GUI/GroupScene/Game";
constexpr const char* kDialogs = "GUI/GroupDialog";

// Counts the game's entries into playing; the clear and the next deal may pass within a frame.
struct PlayingEntries : puzzle::IGameListener {
    // Registered for exactly its own lifetime, so the game has to outlive it; the destructor
    // removes the pointer before it would dangle.
    explicit PlayingEntries(puzzle::LattisGame& game) : lattis(game) { lattis.AddListener(this); }
    ~PlayingEntries() override { lattis.RemoveListener(this); }
    void OnInitialized(puzzle::IGame&) override {}
    // Adds 1 when the state entered is the game's own playing object, compared by address, and 0
    // otherwise.
    void OnStateEnter(puzzle::IGame&, puzzle::IState& state) override { count += &state == lattis.playing.get(); }
    void OnStateUpdate(puzzle::IGame&, puzzle::IState&) override {}
    void OnStateFinish(puzzle::IGame&, puzzle::IState&, const puzzle::StateArgs&) override {}
    void OnExecute(puzzle::IGame&, puzzle::ICommand&) override {}
    puzzle::LattisGame& lattis;
    int count = 0;
};

// The waits build on one another: WaitShown for a settled window, WaitPlaying for a game that
// accepts a move, then PlayOneMove. Stored settings have to be written before Start, which builds
// the scene over the same folder.
class StartupFlowTest : public testing::AppTest {
protected:
    // Null while the game screen is absent or has no view yet, so it can be polled on any frame
    // after Start.
    puzzle::LattisGame* RunningGame() {
        Game* game = Shown<Game>();
        return game && game->_lattisView ? game->_lattisView->Game() : nullptr;
    }
    // The game screen is up and its game has reached playing, where a move can be made.
    puzzle::LattisGame* WaitPlaying() {
        auto playing = [this] {
            auto* lattis = RunningGame();
            return lattis && lattis->CurrentState() == lattis->playing.get();
        };
        // Gives null once the default patience of 900 frames, 15 seconds at 60 Hz, has run out.
        return StepUntil(playing) ? RunningGame() : nullptr;
    }
    Game* OpenGameFromHome(const std::string& mode) {
        // The tap below needs home's buttons, so home has to settle first. This is an EXPECT
        // because an ASSERT cannot be used in a method that returns a value.
        EXPECT_NE(WaitShown<Home>(), nullptr);
        Tap(std::string(kHomePath) + "/Modes/Mode_" + mode);
        return WaitShown<Game>();
    }
    // A returning player's classic game opened from home, with one move played; no game when
    // it did not get that far.
    struct ScoredGame {
        Game* game = nullptr;
        puzzle::LattisGame* lattis = nullptr;
        int score = 0;
    };
    // Goes from stored records to a scored move and reads the score once the game is back in
    // playing. Callers check lattis for null before they use the other fields.
    ScoredGame ClassicGameWithOneMoveScored() {
        ReturningPlayer();
        Start();
        Game* game = OpenGameFromHome("classic");
        auto* lattis = WaitPlaying();
        // A failure at any step gives null pointers and score 0 instead of a crash on a missing
        // game.
        if (!game || !lattis || !PlayOneMove(*lattis)) return {};
        return {game, lattis, game->scoreRecorder->GetScore()};
    }
    // Taps a pause-menu choice that ends the game, then answers its confirm dialog.
    void ChooseInPauseMenu(const std::string& choice, bool confirm) {
        // The pause menu has to be up already; the caller waits for it.
        Tap(std::string(kDialogs) + "/MenuInGame/Card/" + choice);
        ASSERT_NE(WaitShown<ConfirmDialog>(), nullptr) << choice << " asks first";
        // Button0 confirms and Button1 cancels. The method returns right after the tap, so the
        // caller also waits for what the answer brings.
        Tap(std::string(kDialogs) + "/Confirm/Card/" + (confirm ? "Button0" : "Button1"));
    }
    // Places a piece and waits until the game is back in playing, the move shown and cleared.
    bool PlayOneMove(puzzle::LattisGame& lattis) {
        // Counting has to start before the move. Polling CurrentState afterwards could succeed at
        // once, on the playing state that the move has not left yet.
        PlayingEntries entries(lattis);
        // No waiting piece fits anywhere: no move was made, so there is no new entry to wait for.
        if (!PlaceFirstFit(lattis)) return false;
        return StepUntil([&] { return entries.count > 0; });
    }
};

TEST_F(StartupFlowTest, FirstStartShowsTheConsentNoticeThenTheFirstOpenTutorialsGame) {
    // Nothing is stored beforehand, so this is a true first run: neither the game nor home opens
    // until the notice is answered.
    Start();
    ASSERT_NE(WaitShown<ads::GDPR>(), nullptr);
    EXPECT_EQ(Shown<Game>(), nullptr);
    EXPECT_EQ(Shown<Home>(), nullptr);
    EXPECT_EQ(engine->TargetFrameRate(), 60);
    // "1.0.0" is the version Start gives the services; finding it in the record shows that the
    // migration had run before the notice was answered.
    EXPECT_TRUE(data::Data::Get<data::UserProcessUpdateApp>()->lastVersion == "1.0.0");

    Tap(Shown<ads::GDPR>()->agreeButton->Owner());
    ASSERT_NE(WaitShown<Game>(), nullptr);
    EXPECT_EQ(Shown<Game>()->ModeID(), "classic");
    EXPECT_TRUE(Shown<Game>()->Argument().tutorial);
}

TEST_F(StartupFlowTest, ReturningPlayerWithoutASavedGameSeesHomeWithBestScoresAndTotal) {
    ReturningPlayer();
    // Classic has no record and shows "---", while border shows its 321. The total appears as
    // stored, 4567, not as a sum of the records.
    StoreBeforeStart("Blocks_UserBlocks", R"({"Records": [{"modeId": "border", "hightScore": 321}], "totalScore": 4567})");
    Start();
    Home* home = WaitShown<Home>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->txtModes[0]->text, "---");
    EXPECT_EQ(home->txtModes[1]->text, "321");
    EXPECT_EQ(home->txtTotalScore->text, "4567");
    EXPECT_EQ(home->txtAppVersion->text, "v1.0.0");
}

TEST_F(StartupFlowTest, ChoosingAModeHidesHomeThenOpensThatModeOnlyOnce) {
    ReturningPlayer();
    Start();
    ASSERT_NE(WaitShown<Home>(), nullptr);
    Tap(std::string(kHomePath) + "/Modes/Mode_border");
    Tap(std::string(kHomePath) + "/Modes/Mode_limit");  // a second choice while hiding is ignored
    Game* game = WaitShown<Game>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->ModeID(), "border");
    EXPECT_EQ(Shown<Home>(), nullptr);
    // Half a second more, in which a window opened by the second tap would turn up; the single
    // builder below shows that none did.
    Frames(30);
    EXPECT_EQ(Gui().FindGroupBy<Game>().ShowBuilders().size(), 1u);
    ASSERT_NE(WaitPlaying(), nullptr);
    EXPECT_TRUE(RunningGame()->IsQuad());
    EXPECT_EQ(game->borderMode->alpha, 1.0f) << "the ring board's decoration shows";
}

TEST_F(StartupFlowTest, SavedGameIsCommittedOnEntryIntoPlayingAndReopensAfterAKill) {
    ReturningPlayer();
    Start();
    OpenGameFromHome("classic");
    auto* lattis = WaitPlaying();
    ASSERT_NE(lattis, nullptr);
    ASSERT_TRUE(PlayOneMove(*lattis));
    ASSERT_GT(lattis->score, 0);
    // Read through another connection while the game still runs: the write is committed.
    auto stored = StoredBlocks();
    ASSERT_TRUE(stored && stored->backupGame);
    // Copied by value, because Stop destroys the game that lattis points to.
    const puzzle::Grid board = lattis->board.values;
    const int score = lattis->score;
    EXPECT_EQ(stored->backupGame->board.values, board);
    EXPECT_EQ(stored->backupGame->score, score);

    // Stop saves nothing, so the second start finds just what was committed during play.
    Stop();
    Start();
    Game* reopened = WaitShown<Game>();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Shown<Home>(), nullptr) << "the saved game opens directly";
    auto* resumed = WaitPlaying();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->board.values, board);
    EXPECT_EQ(resumed->score, score);
    EXPECT_EQ(reopened->scoreRecorder->GetScore(), score);
    // The waiting pieces have to match along with their removed flags; otherwise the piece already
    // placed would be offered again.
    for (int slot = 0; slot < puzzle::LattisGame::NUM_NEXT_BLOCK; ++slot) {
        EXPECT_EQ(resumed->NextGeometricAt(slot).values, stored->backupGame->nextGeometrics[slot].values);
        EXPECT_EQ(resumed->NextGeometricAt(slot).removed, stored->backupGame->nextGeometrics[slot].removed);
    }
}

TEST_F(StartupFlowTest, TimedModeNeverWritesASavedGame) {
    ReturningPlayer();
    Start();
    OpenGameFromHome("limit");
    auto* lattis = WaitPlaying();
    ASSERT_NE(lattis, nullptr);
    // The move brings the game back into playing, the entry on which a classic game is saved, so a
    // missing save is not for lack of an occasion.
    ASSERT_TRUE(PlayOneMove(*lattis));
    Frames(60);
    auto stored = StoredBlocks();
    // Holds both when no blocks record is stored and when one is stored without a saved game.
    EXPECT_FALSE(stored && stored->backupGame);
}

TEST_F(StartupFlowTest, GoingToTheBackgroundPausesATimedGameThatComesBackWithThePauseMenu) {
    ReturningPlayer();
    Start();
    OpenGameFromHome("limit");
    auto* lattis = WaitPlaying();
    ASSERT_NE(lattis, nullptr);
    Frames(30);
    const float before = lattis->timeRemain;

    services->NotifyPause(true);  // the window is minimised
    // 300 frames are five seconds at 60 Hz: a clock left running would lose about 5 here, far more
    // than the tolerance below.
    Frames(5 * 60);
    EXPECT_NE(Shown<MenuInGame>(), nullptr);
    services->NotifyPause(false);
    ASSERT_NE(WaitShown<MenuInGame>(), nullptr) << "the game comes back paused";
    Frames(60);
    // 1/30 of a second is two frames, which leaves room for the pause to take effect.
    EXPECT_NEAR(lattis->timeRemain, before, 1.0f / 30) << "the clock stood still";

    Back();
    ASSERT_TRUE(WaitGone<MenuInGame>());
    Frames(60);
    // 60 frames are a second of play; asking for half of it leaves room for the resume to take
    // effect.
    EXPECT_LT(lattis->timeRemain, before - 0.5f) << "and runs again once resumed";
}

TEST_F(StartupFlowTest, BackKeyOpensThePauseMenuAndBackOnTheMenuResumes) {
    ReturningPlayer();
    Start();
    OpenGameFromHome("classic");
    ASSERT_NE(WaitPlaying(), nullptr);
    Back();
    ASSERT_NE(WaitShown<MenuInGame>(), nullptr);
    Back();
    EXPECT_TRUE(WaitGone<MenuInGame>());
    // Closing the menu leads back to the game, not on to home.
    EXPECT_NE(Shown<Game>(), nullptr);
}

TEST_F(StartupFlowTest, BackKeyOnHomeAsksBeforeQuittingAndCancelOnlyCloses) {
    ReturningPlayer();
    Start();
    ASSERT_NE(WaitShown<Home>(), nullptr);
    Back();
    ConfirmDialog* confirm = WaitShown<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Content->text, Home::kExitQuestion);
    Tap(std::string(kDialogs) + "/Confirm/Card/Button1");
    EXPECT_TRUE(WaitGone<ConfirmDialog>());
    EXPECT_FALSE(engine->QuitRequested());
    EXPECT_NE(Shown<Home>(), nullptr);

    // Asking a second time also shows that the cancelled dialog left home able to react to the key
    // again.
    Back();
    ASSERT_NE(WaitShown<ConfirmDialog>(), nullptr);
    Tap(std::string(kDialogs) + "/Confirm/Card/Button0");
    // Polled, since the request may come some frames after the tap.
    EXPECT_TRUE(StepUntil([this] { return engine->QuitRequested(); }));
}

TEST_F(StartupFlowTest, RestartFromThePauseMenuStartsAFreshGameOfTheSameMode) {
    ReturningPlayer();
    Start();
    Game* game = OpenGameFromHome("classic");
    auto* first = WaitPlaying();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(PlayOneMove(*first));
    // Gives the zero checks below their meaning: without a score they would pass even if nothing
    // had been reset.
    ASSERT_GT(game->scoreRecorder->GetScore(), 0);

    Tap(std::string(kGamePath) + "/Pause");
    ASSERT_NE(WaitShown<MenuInGame>(), nullptr);
    ChooseInPauseMenu("Reset", true);
    ASSERT_TRUE(WaitGone<MenuInGame>());
    auto* second = WaitPlaying();
    ASSERT_NE(second, nullptr);
    // The restart replaces the game object but keeps the window, so `first` is just compared from
    // here on, not dereferenced, while `game` stays usable.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->score, 0);
    EXPECT_EQ(game->scoreRecorder->GetScore(), 0);
    EXPECT_EQ(game->ModeID(), "classic");
    EXPECT_EQ(Shown<Game>(), game) << "a restart reuses the game window";
}

TEST_F(StartupFlowTest, HomeFromThePauseMenuSubmitsTheScoreDropsTheSavedGameAndOpensHome) {
    auto [game, lattis, score] = ClassicGameWithOneMoveScored();
    ASSERT_NE(lattis, nullptr);
    ASSERT_GT(score, 0);
    // The saved game exists before leaving, so its absence afterwards is the work of the Home
    // choice.
    ASSERT_TRUE(StoredBlocks()->backupGame);

    Tap(std::string(kGamePath) + "/Pause");
    ASSERT_NE(WaitShown<MenuInGame>(), nullptr);
    ChooseInPauseMenu("Home", true);
    Home* home = WaitShown<Home>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Shown<Game>(), nullptr);
    auto stored = StoredBlocks();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->backupGame);
    // The player began without a blocks record, so the total and the best both equal this one
    // game's score; submitting twice would double the total.
    EXPECT_EQ(stored->totalScore, score);
    EXPECT_EQ(stored->HightScore("classic"), score);
    EXPECT_EQ(home->txtTotalScore->text, std::to_string(score));
}

class PauseMenuCancel : public StartupFlowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PauseMenuCancel, KeepsTheGameAndTheMenu) {
    auto [game, lattis, score] = ClassicGameWithOneMoveScored();
    ASSERT_NE(lattis, nullptr);
    Tap(std::string(kGamePath) + "/Pause");
    ASSERT_NE(WaitShown<MenuInGame>(), nullptr);

    ChooseInPauseMenu(GetParam(), false);

    ASSERT_TRUE(WaitGone<ConfirmDialog>());
    // A second for a wrongly started restart or exit to show itself before the checks.
    Frames(60);
    EXPECT_NE(Shown<MenuInGame>(), nullptr);
    // The same address as before: the running game was kept, not replaced by a fresh one.
    EXPECT_EQ(RunningGame(), lattis);
    EXPECT_EQ(game->scoreRecorder->GetScore(), score);
    EXPECT_TRUE(StoredBlocks()->backupGame) << "the saved game is still the player's";
    Back();
    ASSERT_TRUE(WaitGone<MenuInGame>());
    // PlayOneMove waits for a new entry into playing, so this also shows that the game no longer
    // stands paused.
    EXPECT_TRUE(PlayOneMove(*lattis)) << "play goes on";
}

INSTANTIATE_TEST_SUITE_P(StartupFlowTest, PauseMenuCancel, ::testing::Values("Reset", "Home"));

TEST_F(StartupFlowTest, GameOutOfMovesReachesGameOverOnceAndPlayAgainStartsANewGame) {
    auto [game, lattis, score] = ClassicGameWithOneMoveScored();
    ASSERT_NE(lattis, nullptr);
    ASSERT_GT(score, 0);

    // Called directly, so the board need not really be full.
    game->EndGameOutOfMove();
    FinishGame* finish = WaitShown<FinishGame>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(lattis->ended, puzzle::EndGame::OutOfMove);
    EXPECT_EQ(finish->Score(), score);
    // Polled, because the text may reach the score some frames after the dialog has settled, while
    // Score() already holds it.
    EXPECT_TRUE(StepUntil([&] { return finish->_txtScore->text == std::to_string(score); }));
    auto stored = StoredBlocks();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->totalScore, score);
    EXPECT_FALSE(stored->backupGame) << "the end erases the saved game";
    EXPECT_NE(Find(std::string(kDialogs) + "/FinishGame/Card/PlayAgain"), nullptr);

    Tap(std::string(kDialogs) + "/FinishGame/Card/PlayAgain");
    ASSERT_TRUE(WaitGone<FinishGame>());
    auto* next = WaitPlaying();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->score, 0);
    // Playing again deals a new game in the same window, as a restart from the pause menu does.
    EXPECT_EQ(Shown<Game>(), game);
}

TEST_F(StartupFlowTest, HomeAfterGameOverDoesNotCountTheFinishedGameTwice) {
    auto [game, lattis, score] = ClassicGameWithOneMoveScored();
    ASSERT_NE(lattis, nullptr);
    ASSERT_GT(score, 0);
    game->EndGameOutOfMove();
    ASSERT_NE(WaitShown<FinishGame>(), nullptr);

    Tap(std::string(kDialogs) + "/FinishGame/Card/Home");
    ASSERT_NE(WaitShown<Home>(), nullptr);
    // The game over has already added the score. With a score of 10, a second submission on the
    // way home would store 20 instead of 10.
    EXPECT_EQ(StoredBlocks()->totalScore, score);
}

TEST_F(StartupFlowTest, BackKeyOnTheGameOverDialogPlaysAgain) {
    ReturningPlayer();
    Start();
    Game* game = OpenGameFromHome("classic");
    auto* lattis = WaitPlaying();
    ASSERT_NE(lattis, nullptr);
    // No move has been played, so the game ends on its opening board.
    game->EndGameOutOfMove();
    ASSERT_NE(WaitShown<FinishGame>(), nullptr);
    Back();
    ASSERT_TRUE(WaitGone<FinishGame>());
    auto* next = WaitPlaying();
    ASSERT_NE(next, nullptr);
    // A different game object shows that the key started a new game and did not merely close the
    // dialog over the finished one.
    EXPECT_NE(next, lattis);
    EXPECT_NE(Shown<Game>(), nullptr);
}

}  // namespace
}  // namespace blocks::boot
