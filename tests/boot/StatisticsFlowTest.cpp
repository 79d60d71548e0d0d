// Whole games played in-process through to their end: what the game counted (pieces, lines or
// rings, clearing streaks, the clock's time) is what it keeps, what the statistics record
// gains and what the statistics window shows, from the home screen and from its menu.
#include <algorithm>
#include <string>

#include "AppFixture.h"
#include "data/records/StatisticsRecords.h"
#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "platform/ui/Text.h"
#include "puzzle/Logic.h"
#include "retention/EnjoyingDialog.h"
#include "screens/FinishGame.h"
#include "screens/Home.h"
#include "screens/MenuInHome.h"
#include "screens/StatisticsDialog.h"

namespace blocks::boot {
namespace {

using screens::FinishGame;
using screens::Home;
using screens::StatisticsDialog;

// What the test saw the game do, counted on its own.
struct Seen {
    int pieces = 0;
    int lines = 0;
    int streak = 0;
    int longestStreak = 0;
};

// Counts the game's entries into playing: each is a turn the player may take.
struct Turns final : puzzle::IGameListener {
    int entered = 0;
    void OnInitialized(puzzle::IGame&) override {}
    void OnStateEnter(puzzle::IGame& game, puzzle::IState& state) override {
        entered += &state == static_cast<puzzle::LattisGame&>(game).playing.get() ? 1 : 0;
    }
    void OnStateUpdate(puzzle::IGame&, puzzle::IState&) override {}
    void OnStateFinish(puzzle::IGame&, puzzle::IState&, const puzzle::StateArgs&) override {}
    void OnExecute(puzzle::IGame&, puzzle::ICommand&) override {}
};

class StatisticsFlowTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ReturningPlayer();
        StoreBeforeStart("Blocks_UserTutorial", R"([{"id": "classic", "finished": true}, {"id": "border", "finished": true}])");
        demoAds = "rewarded:never,interstitial:never";  // a game over goes straight to its dialog, and home
    }

    puzzle::LattisGame* StartMode(const std::string& mode) {
        if (!WaitShown<Home>()) return nullptr;
        Tap("GUI/GroupScene/Home/Modes/Mode_" + mode);
        return StepUntil([this] { return Playing() != nullptr; }) ? Running() : nullptr;
    }
    puzzle::LattisGame* Playing() {
        puzzle::LattisGame* lattis = Running();
        return lattis && lattis->CurrentState() == lattis->playing.get() ? lattis : nullptr;
    }

    // Places the piece that clears the most at its first such place, noting what it clears.
    bool PlaceAndCount(puzzle::LattisGame& lattis) {
        int best = -1, bestSlot = 0, bestX = 0, bestY = 0;
        for (int slot = 0; slot < puzzle::LattisGame::NUM_NEXT_BLOCK; ++slot) {
            const auto& piece = lattis.NextGeometricAt(slot);
            if (piece.removed) continue;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (!lattis.board.CanInsert(piece, x, y)) continue;
                    puzzle::Grid after = lattis.board.values;
                    puzzle::Logic::Insert(after, piece.values, x, y);
                    const auto cleared = lattis.PredictCleanUp(after);
                    const int lines = cleared.NumRowFull() + cleared.NumColFull() + cleared.NumQuadFull();
                    if (lines <= best) continue;
                    best = lines;
                    bestSlot = slot;
                    bestX = x;
                    bestY = y;
                }
            }
        }
        if (best < 0) return false;
        puzzle::InsertCommand command(bestSlot, bestX, bestY);
        lattis.Execute(command);
        ++seen.pieces;
        seen.lines += best;
        seen.streak = best > 0 ? seen.streak + 1 : 0;
        seen.longestStreak = std::max(seen.longestStreak, seen.streak);
        return true;
    }

    // Whatever the deal, the game clears something at once: the top row (or the outer ring)
    // lacks one cell, and the first piece is a single cell.
    void OfferAClear(puzzle::LattisGame& lattis) {
        for (int x = 0; x < 7; ++x) lattis.board.values.Set(x, 0, 2);
        if (lattis.IsQuad()) {
            for (int i = 0; i < 8; ++i) {
                lattis.board.values.Set(i, 7, 2);
                lattis.board.values.Set(0, i, 2);
                lattis.board.values.Set(7, i, 2);
            }
        }
        lattis.board.values.Set(7, 0, 0);
        lattis.NextGeometricAt(0).values = puzzle::Grid{{3}};
        lattis.NextGeometricAt(0).removed = false;
        board_view::LattisView& view = *Shown<screens::Game>()->_lattisView;
        view.board->Refesh();
        view.ShowNextBlock();
        Frames(30);
    }

    // Plays until the game-over dialog shows: a placement at every turn.
    FinishGame* PlayToTheEnd() {
        puzzle::LattisGame* lattis = Playing();
        if (!lattis) return nullptr;
        Turns turns;
        lattis->AddListener(&turns);
        for (int taken = 0; !Shown<FinishGame>(); ++taken) {
            if (!PlaceAndCount(*lattis)) return nullptr;  // a turn always has a fit
            const bool next = StepUntil([&] { return turns.entered > taken || Shown<FinishGame>(); }, 3000);
            if (!next) return nullptr;
        }
        lattis->RemoveListener(&turns);
        return WaitShown<FinishGame>();
    }

    data::UserStatistics StoredStatistics() {
        const std::string text = StoredValue("Blocks_UserStatistics");
        return text.empty() ? data::UserStatistics{} : json::To<data::UserStatistics>(text);
    }

    // The statistics window's column of a mode.
    std::vector<std::string> Column(StatisticsDialog& window, std::size_t mode) {
        std::vector<std::string> column;
        for (int row = 0; row < StatisticsDialog::kRowCount; ++row) {
            column.push_back(window.Cell(static_cast<StatisticsDialog::Row>(row), mode));
        }
        return column;
    }

    Seen seen;
};

struct ModeCase {
    const char* mode;
    std::size_t column;  // in the home screen's order
};

class WholeGame : public StatisticsFlowTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WholeGame, KeepsWhatItCountedAndTheStatisticsWindowShowsIt) {
    Start(true);
    puzzle::LattisGame* lattis = StartMode(GetParam().mode);
    ASSERT_NE(lattis, nullptr);
    OfferAClear(*lattis);
    FinishGame* finish = PlayToTheEnd();
    ASSERT_NE(finish, nullptr);
    lattis = Running();
    ASSERT_GT(seen.pieces, 3);
    ASSERT_GT(seen.lines, 0) << "a game that clears something shows the counting";

    EXPECT_EQ(lattis->tally.piecesPlaced, seen.pieces);
    EXPECT_EQ(lattis->tally.linesCleared, seen.lines);
    EXPECT_EQ(lattis->tally.longestStreak, seen.longestStreak);
    EXPECT_EQ(lattis->tally.secondsPlayed, 0) << "an untimed game runs no clock";
    // The game-over card shows what the game counted.
    EXPECT_EQ(finish->FigureText(FinishGame::kLines), std::to_string(seen.lines));
    EXPECT_EQ(finish->FigureText(FinishGame::kPieces), std::to_string(seen.pieces));
    EXPECT_EQ(finish->FigureText(FinishGame::kStreak), std::to_string(seen.longestStreak));
    EXPECT_EQ(finish->FigureText(FinishGame::kTime), "");
    EXPECT_EQ(finish->linesCaption->text, GetParam().column == 1 ? "RINGS" : "LINES");
    EXPECT_FALSE(finish->figures[FinishGame::kTime]->Owner().Parent()->ActiveSelf()) << "no time in an untimed mode";
    Frames(90);  // the score and the best have counted up
    Snapshot(std::string(GetParam().column == 0 ? "game-over" : "game-over-border") + ".png");

    const data::UserStatistics stored = StoredStatistics();
    const auto mode = stored.Of(GetParam().mode);
    EXPECT_EQ(mode.gamesPlayed, 1);
    EXPECT_EQ(mode.recentScores, std::vector<int>{lattis->score});
    EXPECT_EQ(mode.totalLines, seen.lines);
    EXPECT_EQ(mode.longestStreak, seen.longestStreak);
    EXPECT_EQ(mode.daysInRow, 1);

    // Home, then the statistics from the home screen's button.
    platform::SceneObject* home = Shown<FinishGame>()->Owner().Find("Card/Home");
    ASSERT_NE(home, nullptr);
    Tap(*home);
    // A good score may first ask whether the player enjoys the game.
    if (StepUntil([this] { return Shown<retention::EnjoyingDialog>() || Shown<Home>(); }) &&
        WaitShown<retention::EnjoyingDialog>()) {
        Back();
    }
    ASSERT_NE(WaitShown<Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Buttons/Statistics");
    StatisticsDialog* window = WaitShown<StatisticsDialog>();
    ASSERT_NE(window, nullptr);
    const std::string score = std::to_string(mode.recentScores.front());
    EXPECT_EQ(Column(*window, GetParam().column),
              (std::vector<std::string>{"1", score, score, std::to_string(seen.lines), std::to_string(seen.longestStreak), "1"}));
    EXPECT_EQ(Column(*window, 3 - GetParam().column),
              (std::vector<std::string>{"0", "0", "-", "0", "0", "0"}))
        << "a mode never played";
}

INSTANTIATE_TEST_SUITE_P(StatisticsFlowTest, WholeGame,
                         ::testing::Values(ModeCase{"classic", 0}, ModeCase{"border", 1}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(StatisticsFlowTest, ATimedGameCountsTheTimeItsClockRan) {
    Start();
    puzzle::LattisGame* lattis = StartMode("limit");
    ASSERT_NE(lattis, nullptr);
    ASSERT_TRUE(PlaceAndCount(*lattis));
    // The clock runs out without another move: all of its three minutes were played.
    ASSERT_TRUE(StepUntil([this] { return Shown<FinishGame>() != nullptr; }, 12'000));
    EXPECT_NEAR(Running()->tally.secondsPlayed, 180, 0.02);
    FinishGame* finish = WaitShown<FinishGame>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->FigureText(FinishGame::kTime), "3:00");
    EXPECT_EQ(finish->FigureText(FinishGame::kPieces), "1");
    EXPECT_TRUE(finish->figures[FinishGame::kTime]->Owner().Parent()->ActiveSelf());
    EXPECT_EQ(Running()->tally.piecesPlaced, 1);
    EXPECT_EQ(StoredStatistics().Of("limit").gamesPlayed, 1);
}

TEST_F(StatisticsFlowTest, AGameAbandonedForTheHomeScreenIsNotAFinishedGame) {
    Start();
    puzzle::LattisGame* lattis = StartMode("classic");
    ASSERT_NE(lattis, nullptr);
    ASSERT_TRUE(PlaceAndCount(*lattis));
    Shown<screens::Game>()->OnGotoHome();
    ASSERT_NE(WaitShown<Home>(), nullptr);
    EXPECT_EQ(StoredStatistics().Of("classic").gamesPlayed, 0);
}

TEST_F(StatisticsFlowTest, TheHomeMenuOpensTheStatisticsToo) {
    StoreBeforeStart("Blocks_UserStatistics",
                     R"({"version":1,"modes":[{"modeId":"faster","gamesPlayed":3,"recentScores":[10,20,40],)"
                     R"("totalLines":12,"longestStreak":4,"daysInRow":2,"lastDay":-1},)"
                     R"({"modeId":"classic","gamesPlayed":148,"recentScores":[1210,2380,960,4410],)"
                     R"("totalLines":2731,"longestStreak":9,"daysInRow":1,"lastDay":-1}]})");
    StoreBeforeStart("Blocks_UserBlocks", R"({"Records":[{"modeId":"classic","hightScore":12840}],"totalScore":9000})");
    Start(true);
    ASSERT_NE(WaitShown<Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Settings");
    ASSERT_NE(WaitShown<screens::MenuInHome>(), nullptr);
    Tap(*Shown<screens::MenuInHome>()->Owner().Find("Card/Links/Statistics"));
    StatisticsDialog* window = WaitShown<StatisticsDialog>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Column(*window, 3), (std::vector<std::string>{"3", "0", "23", "12", "4", "0"}))
        << "the run of days ended long ago";
    EXPECT_EQ(window->Cell(StatisticsDialog::kBest, 0), "12840");
    Snapshot("statistics.png");
    Back();
    EXPECT_TRUE(WaitGone<StatisticsDialog>());
}

}  // namespace
}  // namespace blocks::boot
