// The whole game in-process: a finished game shows in the ranking window, the name editor
// refuses offensive names and keeps accepted ones as typed, and a score the service could not
// take survives a kill and reaches it on the next start. With BLOCKS_WRITE_SCREENSHOTS=1 the
// ranking window and the name editor are also written to docs/screenshots/.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "../boot/AppFixture.h"
#include "../platform_text/ShippedListNames.h"
#include "FakeGameServices.h"
#include "board_view/LattisView.h"
#include "data/records/AuthenRecords.h"
#include "data/records/LeaderboardRecords.h"
#include "leaderboard/LeaderBoardDialog.h"
#include "leaderboard/LeaderBoardLoader.h"
#include "listeners/ScoreRecorder.h"
#include "platform/core/SceneObject.h"
#include "platform/services/game_services/LocalGameServices.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "gui/ConfirmDialog.h"
#include "screens/EditNameDialog.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"

namespace blocks::leaderboard {
namespace {

using gui::ConfirmDialog;
using screens::EditNameDialog;
using screens::FinishGame;
using screens::Game;
using screens::Home;
using screens::MenuInGame;

constexpr const char* kHome = "GUI/GroupScene/Home";

// Helpers that play through the real screens by tapping scene paths. Those returning a pointer
// give null when the expected screen or row does not appear in time, so the tests assert on the
// result before using it.
class RankingFlowTest : public boot::testing::AppTest {
protected:
    // The returning player's state is prepared before Start, so the app finds it when it comes up.
    Home* ReturningPlayerAtHome(bool drawn = false) {
        ReturningPlayer();
        Start(drawn);
        return WaitShown<Home>();
    }
    // A classic game with one piece placed, ended and left for home; its score.
    int FinishClassicGame() {
        // Each step that fails to arrive gives -1, so callers check for a score above zero, which
        // also rules out a game that ended without points.
        Tap(std::string(kHome) + "/Modes/Mode_classic");
        Game* game = WaitShown<Game>();
        if (!game || !WaitPlaying(*game) || !PlaceFirstFit(*game->_lattisView->Game())) return -1;
        // The score follows the placement some frames later. Ending the game before that could
        // finish it with nothing scored.
        if (!StepUntil([game] { return game->scoreRecorder->GetScore() > 0; })) return -1;
        // A single cell in the tray fits the filled board's holes: it is played and the board
        // filled again, until nothing fits.
        for (int again = 0; again < 3; ++again) {
            game->EndGameOutOfMove();
            // Leaves the loop once the game is no longer playing or no piece can be placed; the
            // wait for FinishGame below decides whether it really ended.
            if (!WaitPlaying(*game) || !PlaceFirstFit(*game->_lattisView->Game())) break;
        }
        if (!WaitShown<FinishGame>()) return -1;
        // Read before the tap on Home, while the game screen is still the one shown.
        const int score = game->scoreRecorder->GetScore();
        Tap("GUI/GroupDialog/FinishGame/Card/Home");
        return WaitShown<Home>() ? score : -1;
    }
    // The lattis does not exist in the first frames after the screen appears, so null counts as
    // not ready yet and not as an error.
    bool WaitPlaying(Game& game) {
        return StepUntil([&game] {
            auto* lattis = game._lattisView->Game();
            return lattis && lattis->CurrentState() == lattis->playing.get();
        });
    }
    LeaderBoardView* OpenRanks() {
        Tap(std::string(kHome) + "/Buttons/LeaderBoards");
        auto* dialog = WaitShown<LeaderBoardDialog>();
        return dialog ? dialog->leaderBoardView : nullptr;
    }
    // The row showing list position `index`, once its loader has answered.
    RankItem* Row(LeaderBoardView& view, int index) {
        // All three conditions are needed: the view may not be chosen yet, its loader may still
        // wait for an answer, and the list may not have built this row. A list shorter than the
        // index runs into the time limit and gives null.
        auto loaded = [&] {
            return view.CurrentView && !view.CurrentView->IsLoading && view.scrollView->ItemFor(index) != nullptr;
        };
        if (!StepUntil(loaded)) return nullptr;
        return view.scrollView->ItemFor(index)->GetComponent<RankItem>();
    }
    // The option list is looked up only after the tap, because it belongs to the opened dropdown.
    // Its children follow the order of the options, so option 0 is child 0. A failed ASSERT
    // returns from this helper only, which is why callers check the chosen mode or period
    // afterwards.
    void Choose(platform::Dropdown& dropdown, int option) {
        Tap(dropdown.Owner());
        platform::SceneObject* list = dropdown.Owner().Find("List");
        ASSERT_NE(list, nullptr);
        Tap(list->Child(static_cast<std::size_t>(option)));
    }
    EditNameDialog* OpenNameEditor() {
        Tap(std::string(kHome) + "/Buttons/PlayerName");
        return WaitShown<EditNameDialog>();
    }
    // Replaces the old text instead of adding to it. The field is tapped only when it lacks the
    // focus, since typed text goes to the focused field, and the frame at the end lets it take the
    // text in.
    void TypeName(EditNameDialog& editor, const std::string& name) {
        editor.ipName->SetValue("");
        if (!editor.ipName->IsFocused()) Tap(editor.ipName->Owner());
        engine->AddTypedText(name);
        Frames(1);
    }
    // The key is held for one frame and released for another, so that a later press is seen as a
    // new one.
    void PressEnter() {
        engine->SetKey(platform::Key::Enter, true);
        Frames(1);
        engine->SetKey(platform::Key::Enter, false);
        Frames(1);
    }
    // Gives an empty string both when nothing was stored and when the stored name is empty; the
    // tests treat the two alike.
    std::string StoredName() {
        std::string text = StoredValue("Fundamental_Authen_UserAuthen");
        return text.empty() ? std::string() : json::To<data::UserAuthen>(text).name;
    }
    // A missing value reads as an empty cache, so tests can compare sizes without asking first
    // whether it was ever saved.
    data::RequestCache StoredCache() {
        std::string text = StoredValue("Fundamental_RequestCache");
        return text.empty() ? data::RequestCache{} : json::To<data::RequestCache>(text);
    }
    // Games the local game services keep for a leaderboard, as another connection reads them.
    int StoredGames(const std::string& leaderboard) {
        // Opens a connection of its own, so it counts what the services have really written to the
        // database file. An error leaves -1, which no expected count equals, so a waiting test
        // simply keeps polling.
        sqlite3* handle = nullptr;
        int games = -1;
        if (sqlite3_open((folder / platform::SqliteDatabase::kFileName).c_str(), &handle) == SQLITE_OK) {
            sqlite3_stmt* count = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM game_services_scores WHERE leaderboard = ?1", -1, &count,
                                   nullptr) == SQLITE_OK) {
                // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on
                // the caller's string.
                sqlite3_bind_text(count, 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(count) == SQLITE_ROW) games = sqlite3_column_int(count, 0);
            }
            // Finalizing a null statement does nothing, so this is right after a failed prepare as
            // well.
            sqlite3_finalize(count);
        }
        // Runs after a failed open too, because SQLite can hand out a handle even then and it has
        // to be released.
        sqlite3_close(handle);
        return games;
    }
    // The frame is drawn on each call, but a file is written only when the variable is exactly
    // "1". An ordinary run therefore leaves the pictures in the source tree untouched.
    void Snapshot(const std::string& name) {
        if (!app) return;
        app->RunFrame();
        const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
        if (!write || std::string(write) != "1") return;
        auto path = std::filesystem::path(BLOCKS_SOURCE_DIR) / "docs/screenshots" / name;
        EXPECT_TRUE(app->SaveScreenshot(path.string())) << path;
    }
};

TEST_F(RankingFlowTest, AFinishedGameShowsInTheRankingsOfTodayThisWeekAndAllTime) {
    ASSERT_NE(ReturningPlayerAtHome(), nullptr);
    const int score = FinishClassicGame();
    ASSERT_GT(score, 0);

    LeaderBoardView* view = OpenRanks();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mode, "classic");
    for (int span : {0, 1, 2}) {  // all time, this week, today
        // The window opens on all time, so only the other two periods have to be chosen.
        if (span > 0) Choose(*view->drLifeTime, span);
        EXPECT_EQ(view->lifeTime, view->lifeTimeIds[static_cast<std::size_t>(span)]);
        RankItem* first = Row(*view, 0);
        ASSERT_NE(first, nullptr) << view->lifeTime;
        EXPECT_EQ(first->txtScore->text, std::to_string(score));
        EXPECT_EQ(first->txtRank->text, "1");
        EXPECT_EQ(first->txtUserName->text, "You") << "the player's own row, no name chosen yet";
        EXPECT_EQ(view->userRank->txtScore->text, std::to_string(score));
        EXPECT_EQ(view->userRank->txtUserName->text, "You");
    }
    Choose(*view->drMode, 5);  // the total of all games
    RankItem* total = Row(*view, 0);
    ASSERT_NE(total, nullptr);
    // This is the player's first game, so the total of all games equals its score.
    EXPECT_EQ(total->txtScore->text, std::to_string(score));
    Choose(*view->drMode, 1);  // border: never played
    ASSERT_TRUE(StepUntil([&] { return !view->CurrentView->IsLoading; }));
    // The mode has no games, so the list is empty and the player's fixed row shows dashes in place
    // of a rank.
    EXPECT_EQ(view->scrollView->Count(), 0);
    EXPECT_EQ(view->userRank->txtRank->text, "---");
}

// One device, one player: every game of every run, under every name it went by, is one row
// with the best game of the period and the name chosen last.
TEST_F(RankingFlowTest, TheGamesOfManyRunsAreOneRowWithTheBestOfEachPeriodAndTheLatestName) {
    {  // a game of last year, kept by an earlier version
        // 400 days back is outside both this week and today, so the 5000 may count for all time
        // only. The LL suffix makes the whole product 64-bit before the ticks are multiplied in.
        platform::ManualWallClock lastYear(platform::SystemWallClock().Now() - 400LL * 86'400 * platform::kTicksPerSecond);
        platform::LocalGameServices earlier(platform::SqliteDatabase::Open(folder, lastYear), lastYear);
        earlier.Activate();
        earlier.Authenticate(nullptr);
        // Written straight through the local services into the same folder. The block ends before
        // the app starts, so this instance is gone by then.
        earlier.ReportScore(5000, "demo_leaderboard_classic", nullptr);
    }
    ASSERT_NE(ReturningPlayerAtHome(), nullptr);
    int best = 0;
    for (int game = 0; game < 2; ++game) best = std::max(best, FinishClassicGame());
    EditNameDialog* editor = OpenNameEditor();  // before the first visit to the rankings
    ASSERT_NE(editor, nullptr);
    TypeName(*editor, "Ann");
    PressEnter();
    ASSERT_TRUE(WaitGone<EditNameDialog>());
    Stop();

    Start();
    ASSERT_NE(WaitShown<Home>(), nullptr);
    best = std::max(best, FinishClassicGame());
    ASSERT_GT(best, 0);
    auto expectOneRow = [&](LeaderBoardView& view, const std::string& name) {
        // The 5000 of last year leads all time, provided the games played here stay below it; the
        // shorter periods must ignore it and show the best of the new games.
        const std::pair<int, int> spans[] = {{0, 5000}, {1, best}, {2, best}};  // all time, this week, today
        for (auto [span, score] : spans) {
            // Relies on a window just opened, which starts on all time. That is why the window is
            // closed and opened again before this check is run.
            if (span > 0) Choose(*view.drLifeTime, span);
            ASSERT_EQ(view.lifeTime, view.lifeTimeIds[static_cast<std::size_t>(span)]);
            RankItem* first = Row(view, 0);
            ASSERT_NE(first, nullptr) << view.lifeTime;
            // One row although several games are stored: the rows of one player are merged,
            // whatever name was in use at the time.
            EXPECT_EQ(view.scrollView->Count(), 1) << view.lifeTime;
            EXPECT_EQ(first->txtScore->text, std::to_string(score)) << view.lifeTime;
            EXPECT_EQ(first->txtRank->text, "1") << view.lifeTime;
            EXPECT_EQ(first->txtUserName->text, name) << view.lifeTime;
            EXPECT_EQ(view.userRank->txtScore->text, std::to_string(score)) << view.lifeTime;
            EXPECT_EQ(view.userRank->txtUserName->text, name) << view.lifeTime;
        }
    };
    // The first visit signs in: the scores the first run could not deliver arrive with this one's.
    ASSERT_NE(OpenRanks(), nullptr);
    // The three are last year's game, the single entry the cache kept of the first run's two
    // games, as only the highest score of a mode stays, and this run's game.
    ASSERT_TRUE(StepUntil([&] { return StoredGames("demo_leaderboard_classic") == 3; }));
    // The list opened above was loaded while scores were still arriving, so the window is closed
    // and opened again to load it with all three.
    Back();
    ASSERT_TRUE(WaitGone<LeaderBoardDialog>());
    LeaderBoardView* view = OpenRanks();
    ASSERT_NE(view, nullptr);
    expectOneRow(*view, "Ann");
    Back();
    ASSERT_TRUE(WaitGone<LeaderBoardDialog>());

    editor = OpenNameEditor();
    ASSERT_NE(editor, nullptr);
    // The new name has to appear on games reported long before it was chosen.
    TypeName(*editor, "Ann Lee");
    PressEnter();
    ASSERT_TRUE(WaitGone<EditNameDialog>());
    Stop();

    Start();  // signs in again on its own
    ASSERT_NE(WaitShown<Home>(), nullptr);
    view = OpenRanks();
    ASSERT_NE(view, nullptr);
    expectOneRow(*view, "Ann Lee");
}

TEST_F(RankingFlowTest, OffensiveNamesAreRefusedAndAnAcceptedOneIsKeptAsTypedAndRanked) {
    Home* home = ReturningPlayerAtHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->txtUserName->text, "You");
    EditNameDialog* editor = OpenNameEditor();
    ASSERT_NE(editor, nullptr);
    // An empty name is refused in the same way as an offensive one, so the loop covers it with the
    // same dialog and text.
    for (const char* refused : {"", "BadBITCH", "my_shit"}) {
        TypeName(*editor, refused);
        Tap("GUI/GroupDialog/EditName/Card/Ok");
        ConfirmDialog* sorry = WaitShown<ConfirmDialog>();
        ASSERT_NE(sorry, nullptr) << refused;
        EXPECT_EQ(sorry->Title->text, "Sorry!");
        EXPECT_EQ(sorry->Content->text, "This name is inappropriate. Please choose another");
        Tap("GUI/GroupDialog/Confirm/Card/Button0");
        ASSERT_TRUE(WaitGone<ConfirmDialog>());
        EXPECT_EQ(Shown<EditNameDialog>(), editor) << "the editor stays open";
        EXPECT_TRUE(editor->ipName->IsFocused()) << "ready for another try";
    }
    // Checked after all the refusals, so none of them may have left anything in the store.
    EXPECT_EQ(StoredName(), "");

    // The letters of a rude word occur inside "Classic", and that must not be enough to refuse the
    // name.
    TypeName(*editor, "Classic Ann");
    PressEnter();
    ASSERT_TRUE(WaitGone<EditNameDialog>());
    EXPECT_EQ(StoredName(), "Classic Ann");
    // The label on the home screen behind the editor follows the new name without a restart.
    EXPECT_EQ(home->txtUserName->text, "Classic Ann");

    const int score = FinishClassicGame();
    ASSERT_GT(score, 0);
    LeaderBoardView* view = OpenRanks();
    ASSERT_NE(view, nullptr);
    RankItem* first = Row(*view, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->txtUserName->text, "Classic Ann");
    EXPECT_EQ(view->userRank->txtUserName->text, "Classic Ann");
}

TEST_F(RankingFlowTest, HostileNamesAreCutToTheLimitAndNeverStoredBroken) {
    ASSERT_NE(ReturningPlayerAtHome(), nullptr);
    EditNameDialog* editor = OpenNameEditor();
    ASSERT_NE(editor, nullptr);
    // A control character, a byte that is never valid in UTF-8 and a line break are mixed in with
    // a real name and far too many letters.
    TypeName(*editor, std::string("\x01\xff" "Zoé\n") + std::string(10'000, 'z'));
    PressEnter();
    ASSERT_TRUE(WaitGone<EditNameDialog>());
    // The limit is 20 characters, not bytes: Z, o, é and 17 times z. The é takes two bytes in
    // UTF-8, so the stored text is 21 bytes long. The three unusable characters are gone and do
    // not count.
    EXPECT_EQ(StoredName(), "Zoé" + std::string(17, 'z'));
}

// Uses "limit" because the window opened from home starts on "classic", so a mode that was not
// passed on would be noticed.
TEST_F(RankingFlowTest, PauseMenuRanksOpenTheGamesModeAndTheMenuStays) {
    ASSERT_NE(ReturningPlayerAtHome(), nullptr);
    Tap(std::string(kHome) + "/Modes/Mode_limit");
    Game* game = WaitShown<Game>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitPlaying(*game));
    Tap("GUI/GroupScene/Game/Pause");
    ASSERT_NE(WaitShown<MenuInGame>(), nullptr);
    Tap("GUI/GroupDialog/MenuInGame/Card/LeaderBoard");
    auto* dialog = WaitShown<LeaderBoardDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(StepUntil([&] { return dialog->leaderBoardView->mode == "limit"; }));
    EXPECT_NE(Shown<MenuInGame>(), nullptr);
    Back();
    ASSERT_TRUE(WaitGone<LeaderBoardDialog>());
    EXPECT_NE(Shown<MenuInGame>(), nullptr);
}

TEST_F(RankingFlowTest, AScoreTheServiceRefusedSurvivesAKillAndIsPostedAtTheNextStart) {
    // A stored signIn of true makes the app sign in by itself at the start, so scores are posted
    // without a visit to the rankings.
    StoreBeforeStart("Fundamental_Authen_UserAuthen", R"({"name": "", "signIn": true})");
    testing::FakeGameServices refusing;
    refusing.reportsSucceed = false;
    // Has to be set before Start so that the app uses this fake in place of the local services.
    gameServices = &refusing;
    ASSERT_NE(ReturningPlayerAtHome(), nullptr);
    const int score = FinishClassicGame();
    ASSERT_GT(score, 0);
    // One finished game gives two reports, one for its mode and one for the total.
    ASSERT_TRUE(StepUntil([&] { return refusing.reports.size() == 2u; }));
    auto cached = StoredCache().submitScores;
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0].mode, "classic");
    EXPECT_EQ(cached[0].score, score);
    EXPECT_EQ(cached[1].mode, "total");
    Stop();  // killed: no shutdown work

    // A new fake with empty records, so each report it holds was made by the second run.
    testing::FakeGameServices answering;
    gameServices = &answering;
    Start();
    using Report = testing::FakeGameServices::Report;
    ASSERT_TRUE(StepUntil([&] { return answering.reports.size() == 2u; }));
    // Both numbers equal the score, because this was the only game and the total started at zero.
    // The replay keeps the order of the cache.
    EXPECT_EQ(answering.reports, (std::vector<Report>{{score, "demo_leaderboard_classic"}, {score, "demo_leaderboard_total"}}));
    EXPECT_EQ(StoredCache().submitScores.size(), 2u) << "a replay keeps its entry until a later equal submission succeeds";
    // The app stops while the fake is still alive, and the pointer is cleared because the fixture
    // outlives this local object.
    Stop();
    gameServices = nullptr;
}

// Whether the service answers the request for a game at all; a missing answer is a different case
// from a failed one.
struct IssueCase {
    const char* name;
    bool answers;
};

class IssuedGameFlowTest : public RankingFlowTest, public ::testing::WithParamInterface<IssueCase> {};

// Answered, the game is dealt from the service's seed and sent when it ends; unanswered, it
// starts from a seed of its own within the wait and stays on the device.
TEST_P(IssuedGameFlowTest, ANewGameIsDealtFromTheServicesSeedOrWithinTheWaitFromItsOwn) {
    // Signed in from the start, so the game can be asked for as soon as a mode is tapped.
    StoreBeforeStart("Fundamental_Authen_UserAuthen", R"({"name": "", "signIn": true})");
    testing::FakeGameServices service;
    service.verifiesGames = true;
    service.issueAnswers = GetParam().answers;
    gameServices = &service;
    ASSERT_NE(ReturningPlayerAtHome(), nullptr);
    Tap(std::string(kHome) + "/Modes/Mode_classic");
    Game* game = WaitShown<Game>();
    ASSERT_NE(game, nullptr);
    int frames = 0;
    // The condition is checked once per step, so the counter measures how many frames the player
    // waits for the first move.
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        auto* lattis = game->_lattisView->Game();
        return lattis && lattis->CurrentState() == lattis->playing.get();
    }));
    // The wait is turned into frames at 60 a second, with one more second allowed for the screen
    // to come up.
    EXPECT_LE(frames, static_cast<int>(Game::kIssueWaitSeconds * 60) + 60) << "the wait is bounded";
    // Asked for exactly once, and under the leaderboard id instead of the mode name.
    EXPECT_EQ(service.issued, std::vector<std::string>{"demo_leaderboard_classic"});
    auto* lattis = game->_lattisView->Game();
    EXPECT_EQ(lattis->record.gameId, GetParam().answers ? "game-demo_leaderboard_classic" : "");
    // The fake issues each game with the seed 42, so this number in the record shows that the
    // service's seed was used.
    if (GetParam().answers) EXPECT_EQ(lattis->record.seed, 42u);
    if (!GetParam().answers) EXPECT_NE(lattis->record.seed, 42u);

    ASSERT_TRUE(PlaceFirstFit(*lattis));
    game->EndGameOutOfMove();
    ASSERT_NE(WaitShown<FinishGame>(), nullptr);
    const int score = game->scoreRecorder->GetScore();
    // Two seconds of frames rather than a wait for the send: in the unanswered case the test has
    // to show that nothing is sent.
    Frames(120);
    if (GetParam().answers) {
        ASSERT_EQ(service.games.size(), 1u);
        EXPECT_EQ(service.games[0].gameId, "game-demo_leaderboard_classic");
        EXPECT_EQ(service.games[0].moves, lattis->record.moves);
        // A placement is recorded as three characters, and one piece was placed.
        EXPECT_EQ(service.games[0].moves.size(), 3u);
        EXPECT_EQ(service.games[0].score, score);
    } else {
        EXPECT_TRUE(service.games.empty());
    }
    EXPECT_TRUE(service.reports.empty()) << "no bare score is posted";
    EXPECT_EQ(StoredBlocks()->totalScore, score) << "the device's own total counts every game";
    Stop();
    gameServices = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Service, IssuedGameFlowTest,
                         ::testing::Values(IssueCase{"Answers", true}, IssueCase{"NeverAnswers", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankingFlowTest, AnIssuedGameKilledAndReopenedIsStillSentUnderItsTicket) {
    StoreBeforeStart("Fundamental_Authen_UserAuthen", R"({"name": "", "signIn": true})");
    testing::FakeGameServices service;
    service.verifiesGames = true;
    gameServices = &service;
    ASSERT_NE(ReturningPlayerAtHome(), nullptr);
    Tap(std::string(kHome) + "/Modes/Mode_classic");
    Game* game = WaitShown<Game>();
    ASSERT_TRUE(game && WaitPlaying(*game));
    ASSERT_TRUE(PlaceFirstFit(*game->_lattisView->Game()));
    // A copy, because the game and its record are gone after the stop and the moves are compared
    // again at the end.
    const auto movesBefore = game->_lattisView->Game()->record.moves;
    ASSERT_EQ(movesBefore.size(), 3u);
    // The stop saves nothing, so the placement must already be in the store. Without this wait the
    // reopened game could lack the move.
    ASSERT_TRUE(StepUntil([&] {
        auto stored = StoredBlocks();
        return stored && stored->backupGame && stored->backupGame->record &&
               stored->backupGame->record->moves == movesBefore;
    })) << "the saved game holds the placement";
    Stop();  // killed: no shutdown work

    // A second fake separates the runs: its empty issued list can show that no new game was asked
    // for.
    testing::FakeGameServices after;
    after.verifiesGames = true;
    gameServices = &after;
    Start();
    // No mode is tapped here; the app goes back into the saved game on its own.
    game = WaitShown<Game>();
    ASSERT_TRUE(game && WaitPlaying(*game)) << "the saved game reopens";
    auto* lattis = game->_lattisView->Game();
    EXPECT_EQ(lattis->record.gameId, "game-demo_leaderboard_classic");
    EXPECT_TRUE(after.issued.empty()) << "a reopened game keeps its ticket";
    ASSERT_TRUE(PlaceFirstFit(*lattis));
    game->EndGameOutOfMove();
    ASSERT_NE(WaitShown<FinishGame>(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return after.games.size() == 1u; }));
    EXPECT_EQ(after.games[0].gameId, "game-demo_leaderboard_classic");
    // The first three characters are the move made before the kill, the other three the move made
    // after it: 3 + 3 = 6. One record thus covers both runs, and the service gets the whole game.
    EXPECT_EQ(after.games[0].moves.substr(0, 3), movesBefore);
    EXPECT_EQ(after.games[0].moves.size(), 6u);
    EXPECT_EQ(after.games[0].score, game->scoreRecorder->GetScore());
    Stop();
    gameServices = nullptr;
}

TEST_F(RankingFlowTest, ScreenshotsOfTheRankingWindowAndTheNameEditor) {
    ASSERT_NE(ReturningPlayerAtHome(true), nullptr);
    EditNameDialog* editor = OpenNameEditor();
    ASSERT_NE(editor, nullptr);
    TypeName(*editor, "Ann Lee");
    Snapshot("name-dialog.png");
    PressEnter();
    ASSERT_TRUE(WaitGone<EditNameDialog>());
    // Several games give the window real content; each has to score, or the picture would be taken
    // of a failed run.
    for (int game = 0; game < 3; ++game) ASSERT_GT(FinishClassicGame(), 0);
    LeaderBoardView* view = OpenRanks();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Row(*view, 0), nullptr);
    // Half a second of frames passes before the picture is taken.
    Frames(30);
    Snapshot("ranking-window.png");
}

// The editor with the shipped word lists: a name is refused with "Sorry!" and nothing stored,
// or stored exactly as typed.
class NameEditorTest : public RankingFlowTest, public ::testing::WithParamInterface<name_cases::NameCase> {
protected:
    // Types the name but does not confirm it, so each test can choose between the Ok button and
    // the Enter key. Gives null when the home screen or the editor does not appear.
    EditNameDialog* EnterName() {
        if (!ReturningPlayerAtHome()) return nullptr;
        EditNameDialog* editor = OpenNameEditor();
        if (editor) TypeName(*editor, GetParam().name);
        return editor;
    }
};

// Two suites instead of one with a flag, because each runs a different test body on its own lists
// of names.
class RefusedNameTest : public NameEditorTest {};
class AcceptedNameTest : public NameEditorTest {};

TEST_P(RefusedNameTest, ShowsSorryAndStoresNothing) {
    EditNameDialog* editor = EnterName();
    ASSERT_NE(editor, nullptr);
    Tap("GUI/GroupDialog/EditName/Card/Ok");
    ConfirmDialog* sorry = WaitShown<ConfirmDialog>();
    ASSERT_NE(sorry, nullptr);
    EXPECT_EQ(sorry->Title->text, "Sorry!");
    // The same editor is still open behind the message, so the player can correct the name.
    EXPECT_EQ(Shown<EditNameDialog>(), editor);
    EXPECT_EQ(StoredName(), "");
}

TEST_P(AcceptedNameTest, IsStoredAsTyped) {
    ASSERT_NE(EnterName(), nullptr);
    PressEnter();
    ASSERT_TRUE(WaitGone<EditNameDialog>());
    // No message may appear on the way, as the editor could otherwise close and still complain.
    EXPECT_EQ(Shown<ConfirmDialog>(), nullptr);
    EXPECT_EQ(StoredName(), GetParam().name);
}

// Names meant to be refused although the word is written in disguise or, in the next list,
// although the name shows nothing.
INSTANTIATE_TEST_SUITE_P(Disguised, RefusedNameTest, ::testing::ValuesIn(name_cases::kDisguisedWords),
                         name_cases::CaseName);
INSTANTIATE_TEST_SUITE_P(Invisible, RefusedNameTest, ::testing::ValuesIn(name_cases::kInvisibleNames),
                         name_cases::CaseName);
// The counterpart to the refusals: a filter made stricter to catch more disguises must still let
// these longer words and the ordinary names through.
INSTANTIATE_TEST_SUITE_P(AllowedLonger, AcceptedNameTest, ::testing::ValuesIn(name_cases::kAllowedLongerWords),
                         name_cases::CaseName);
INSTANTIATE_TEST_SUITE_P(Ordinary, AcceptedNameTest, ::testing::ValuesIn(name_cases::kOrdinaryNames),
                         name_cases::CaseName);

}  // namespace
}  // namespace blocks::leaderboard
