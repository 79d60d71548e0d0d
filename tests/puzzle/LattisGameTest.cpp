/*
 * Plays whole games through commands and checks where the game comes to rest and what it leaves on
 * the board, in the slots, in the score and on the clock. Start seeds the generator, describes the
 * mode and initializes the game; a test then overwrites the dealt pieces with Deal and writes
 * board cells directly, so the situation is exact whatever was dealt. Execute runs through the
 * following states before it returns, so the expectations can stand right after it. Cells hold 0
 * when empty, -1 when blocked and otherwise the kind of the piece.
 */
#include <gtest/gtest.h>


#include "puzzle/Errors.h"
#include "puzzle/LattisGame.h"
#include "puzzle/Pattern.h"
#include "puzzle/Random.h"

namespace blocks::puzzle {
namespace {

// A game run without views: every state's work happens at once, so after Initialized the
// game waits in playing with three dealt pieces.
class LattisGameTest : public ::testing::Test {
protected:
    // The mode has to be filled in before Initialized, because set-up takes the board's shape and
    // the starting time from it. The assertion at the end leaves only this helper when it fails,
    // not the test that called it.
    void Start(Shape shape = Shape::FULL, Timer timer = {}) {
        Random::Seed(42);
        game.masterMode.id = "test";
        game.masterMode.Shape = shape;
        game.masterMode.Timer = timer;
        game.Initialized();
        ASSERT_EQ(game.CurrentState(), game.playing.get());
    }

    // Puts the given pieces into the slots (nullptr: an empty slot).
    void Deal(const Grid* first, const Grid* second, const Grid* third) {
        // The position of an argument is the slot number an InsertCommand names first. An emptied
        // slot keeps its old values; only its removed flag tells that nothing is there.
        const Grid* pieces[] = {first, second, third};
        for (int i = 0; i < 3; ++i) {
            game.nextGeometrics[i].removed = pieces[i] == nullptr;
            if (pieces[i] != nullptr) game.nextGeometrics[i].values = *pieces[i];
        }
    }

    // Writes straight into the grid, so full rows stay until a state collects them. Blocked cells
    // are overwritten too: a test on a QUAD board has to set its centre back to -1 afterwards.
    void FillRowsFrom(int firstRow) {
        for (int y = firstRow; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) game.board.values.Set(x, y, 3);
        }
    }

    LattisGame game;
};

TEST_F(LattisGameTest, SetupDealsThreePiecesOnAFreshBoard) {
    Start(Shape::QUAD, Timer{true, TimerReset::None, 90});
    EXPECT_EQ(game.nextGeometrics.size(), 3u);
    for (const NextGeometric& slot : game.nextGeometrics) EXPECT_FALSE(slot.removed);
    EXPECT_EQ(game.board.values.At(3, 4), -1);
    EXPECT_EQ(game.timeRemain, 90);
    EXPECT_EQ(game.score, 0);
}

TEST_F(LattisGameTest, PlacingTheLastPieceWithoutAClearDealsAgain) {
    Start();
    // With two slots already empty, this insert uses up the hand, and only the new deal can
    // explain three filled slots at the end.
    Deal(nullptr, nullptr, &Pattern::b2);
    InsertCommand insert(2, 0, 0);
    game.Execute(insert);
    EXPECT_EQ(game.CurrentState(), game.playing.get());
    EXPECT_EQ(game.board.values.At(1, 1), 2);
    for (const NextGeometric& slot : game.nextGeometrics) EXPECT_FALSE(slot.removed);
}

TEST_F(LattisGameTest, InvalidPlacementsAreDroppedAndBadSlotsThrow) {
    Start();
    Deal(&Pattern::b7_1, &Pattern::b1, nullptr);
    // The board is empty, so only its edge can refuse the piece. A refused placement leaves the
    // piece in its slot for another try, whereas slot 3, one past the last, is an error of the
    // caller and throws.
    InsertCommand offBoard(0, 4, 0);
    game.Execute(offBoard);
    EXPECT_FALSE(game.nextGeometrics[0].removed);
    InsertCommand noSlot(3, 0, 0);
    EXPECT_THROW(game.Execute(noSlot), IndexOutOfRangeError);
}

TEST_F(LattisGameTest, RunningOutOfMovesGoesToReviveAndADeclineEndsTheGame) {
    Start();
    FillRowsFrom(0);
    for (int i = 0; i < 8; ++i) {  // holes on both diagonals: two in every row and column
        // Row 2, for example, keeps holes at columns 2 and 5. Rows 3 and 4 have theirs side by
        // side, so two free cells in a row is the most there is.
        game.board.values.Set(i, i, 0);
        game.board.values.Set(7 - i, i, 0);
    }
    Deal(&Pattern::b1, &Pattern::b5_1, &Pattern::b3);
    // Filling (0, 0) leaves row 0 open at column 7 and column 0 open at row 7, so nothing is
    // cleared that would make room for the two pieces left.
    InsertCommand insert(0, 0, 0);  // completes no line; no three free cells in a row
    game.Execute(insert);
    EXPECT_EQ(game.CurrentState(), game.revive.get());
    EXPECT_EQ(game.ended, EndGame::OutOfMove);
    ReviveCommand decline(false);
    game.Execute(decline);
    EXPECT_EQ(game.CurrentState(), game.end.get());
    EXPECT_EQ(game.ended, EndGame::OutOfMove);
}

TEST_F(LattisGameTest, ADealOfWhichNothingFitsCountsAsOutOfMoves) {
    Start();
    FillRowsFrom(0);
    // Enters the dealing state directly, without a placement before it, so the check for moves has
    // to happen after the deal as well.
    game.NextState(game.addGeometric.get());
    EXPECT_EQ(game.CurrentState(), game.revive.get()) << "waiting in playing would never end an untimed game";
    EXPECT_EQ(game.ended, EndGame::OutOfMove);
}

TEST_F(LattisGameTest, ReviveEmptiesPiecesNotBlockedCellsAndDealsAgain) {
    Start(Shape::QUAD);
    FillRowsFrom(0);
    for (int y = 3; y <= 4; ++y) {
        for (int x = 3; x <= 4; ++x) game.board.values.Set(x, y, -1);
    }
    game.board.values.Set(0, 0, 0);
    Deal(&Pattern::b2, &Pattern::b3, nullptr);
    CheatEndGameCommand cheat;  // checkerboard: nothing fits but single cells
    game.Execute(cheat);
    ASSERT_EQ(game.CurrentState(), game.revive.get());
    ReviveCommand revive(true);
    game.Execute(revive);
    // The list stays readable after the revive state has finished. The bounds are wide because the
    // cells are drawn at random, and the test should not hang on one particular draw.
    const auto& emptied = game.revive->cleanUp;
    EXPECT_GT(emptied.size(), 10u);
    EXPECT_LT(emptied.size(), 30u) << "about 60% of 30 kind-1 cells";
    EXPECT_EQ(game.board.values.At(4, 3), -1);
    EXPECT_EQ(game.CurrentState(), game.playing.get());
    EXPECT_EQ(game.ended, EndGame::None) << "in play again";
    for (const NextGeometric& slot : game.nextGeometrics) EXPECT_FALSE(slot.removed);
}

TEST_F(LattisGameTest, TimeOutEndsWithoutClearing) {
    Start(Shape::FULL, Timer{true, TimerReset::None, 10});
    TimeOutCommand timeOut;
    // No time has to pass: the command itself ends the game, which goes to end without stopping in
    // revive as it does when moves run out.
    game.Execute(timeOut);
    EXPECT_EQ(game.CurrentState(), game.end.get());
    EXPECT_EQ(game.ended, EndGame::TimeOut);
}

// One row of the table: the mode's reset rule, whether the insert completes a row, and the time
// expected afterwards. The clock stands at 3 of 20 seconds, so 3 means untouched and 20 means
// refilled.
struct TimerCase {
    TimerReset reset;
    bool clearsLine;
    float expected;
};

class TimerResetTest : public LattisGameTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerResetTest, TimeLeftIsRestoredOnlyByTheModesEvent) {
    auto [reset, clearsLine, expected] = GetParam();
    Start(Shape::FULL, Timer{true, reset, 20});
    game.timeRemain = 3;
    // Columns 1 to 7 of the bottom row are filled or left empty; the piece placed at column 0 then
    // completes the row or does not.
    for (int x = 1; x < 8; ++x) game.board.values.Set(x, 7, clearsLine ? 4 : 0);
    // The second piece stays in its slot, so no new deal follows the insert. That is why the
    // RenewBlock case expects 3 even though a row is cleared.
    Deal(&Pattern::b1, &Pattern::b1, nullptr);
    InsertCommand insert(0, 0, 7);
    game.Execute(insert);
    EXPECT_EQ(game.timeRemain, expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimerResetTest,
                         ::testing::Values(TimerCase{TimerReset::Collect, false, 3}, TimerCase{TimerReset::Collect, true, 20},
                                           TimerCase{TimerReset::RenewBlock, true, 3},
                                           TimerCase{TimerReset::None, true, 3}));

TEST_F(LattisGameTest, SavedGameRestoresBoardSlotsAndScore) {
    Start(Shape::QUAD);
    game.score = 77;
    game.board.values.Set(2, 1, 5);
    game.nextGeometrics[1].removed = true;
    LattisGame::RawData saved;
    saved.Copy(game);
    game.board.values.Set(2, 1, 0);  // the snapshot owns its own grid

    LattisGame restored;
    restored.masterMode.Shape = Shape::QUAD;
    // Gives the second game a board and a deal of its own, which Fill then has to replace.
    restored.Initialized();
    saved.Fill(restored);
    EXPECT_EQ(saved.modeId, "test");
    EXPECT_EQ(restored.score, 77);
    EXPECT_EQ(restored.board.values.At(2, 1), 5);
    EXPECT_TRUE(restored.nextGeometrics[1].removed);
    EXPECT_EQ(restored.nextGeometrics[0].values, game.nextGeometrics[0].values);

    // Two saved slots cannot fill a game of three, and the mismatch throws.
    saved.nextGeometrics.pop_back();
    EXPECT_THROW(saved.Fill(restored), IndexOutOfRangeError);
}

}  // namespace
}  // namespace blocks::puzzle
