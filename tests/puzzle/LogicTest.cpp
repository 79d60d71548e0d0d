/*
 * Checks the board rules on bare grids, without a game or its states: placing pieces, clearing
 * rows, columns and rings, predicting those clears, and telling whether pieces still fit.
 * Collecting changes the grid in place and reports what was full through flag lists, from which
 * CleanUpResult works out the score. Boards are drawn as text, where a dot is an empty cell, or
 * set cell by cell. The last test covers how boards and slots are copied.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "BoardText.h"
#include "puzzle/BlockExtension.h"
#include "puzzle/Errors.h"
#include "puzzle/Geometric.h"
#include "puzzle/Logic.h"
#include "puzzle/Pattern.h"

namespace blocks::puzzle {
namespace {

using testing::BoardFromText;

Grid EmptyBoard() { return Grid(8, 8); }

// Takes the blocked centre from SetupBoard rather than setting it by hand, so the tests use the
// same cells as a game.
Grid QuadBoard() {
    Geometric board;
    board.SetupBoard(Shape::QUAD);
    return board.values;
}

TEST(LogicTest, CanInsertTestsOnlyFilledCellsAndRejectsNegativeCorners) {
    Grid board = EmptyBoard();
    EXPECT_FALSE(Logic::CanInsert(board, Pattern::b8_2, -1, 0));  // first column of b8_2 has a hole
    // Column 7 is the last one: b4_2 stays within it, b4_1 reaches past it.
    EXPECT_TRUE(Logic::CanInsert(board, Pattern::b4_2, 7, 0));
    EXPECT_FALSE(Logic::CanInsert(board, Pattern::b4_1, 7, 0));
    // b8_3's hole at its top-right may lie over an occupied cell.
    board.Set(1, 0, 5);
    EXPECT_TRUE(Logic::CanInsert(board, Pattern::b8_3, 0, 0));
    EXPECT_FALSE(Logic::CanInsert(QuadBoard(), Pattern::b1, 3, 3));
}

TEST(LogicTest, CellsOutsideTheGridThrow) {
    Grid board = EmptyBoard();
    EXPECT_THROW(Logic::GetValueAt(board, 8, 0), IndexOutOfRangeError);
    EXPECT_THROW(Logic::SetValueAt(board, 0, -1, 1), IndexOutOfRangeError);
    // CanInsert answers false for this same placement, but Insert throws, so ask CanInsert first.
    EXPECT_THROW(Logic::Insert(board, Pattern::b4_1, 7, 0), IndexOutOfRangeError);
}

TEST(LogicTest, CollectReportsAndClearsCrossingLinesOnce) {
    Grid board = BoardFromText({"1111111.", ".......1", ".......1", ".......1",
                                ".......1", ".......1", ".......1", ".......1"});
    // Row 0 lacked only column 7 and column 7 lacked only row 0, so one cell completes both. Each
    // line is worth 8, which makes 16 although the two lines share a cell and cover 15.
    Logic::Insert(board, Pattern::b1, 7, 0);
    Flags colums, rows;
    Logic::Collect(board, colums, rows);
    CleanUpResult result{colums, rows, std::nullopt};
    EXPECT_EQ(result.NumColFull(), 1);
    EXPECT_EQ(result.NumRowFull(), 1);
    EXPECT_EQ(result.GetScore(), 16);
    EXPECT_EQ(board, EmptyBoard());
}

TEST(LogicTest, QuadBoardClearsRingsNotRows) {
    Grid board = QuadBoard();
    for (int x = 0; x < 8; ++x) board.Set(x, 0, 2);
    Flags quads;
    Logic::CollectQuad(board, quads);
    EXPECT_EQ(quads, (Flags{false, false, false}));
    EXPECT_EQ(board.At(5, 0), 2) << "a full row that is not a full ring stays";

    // Fills the two outer rings. Corners are set twice by the walk, which does no harm here
    // because the value is the same.
    for (int q = 0; q < 2; ++q) Logic::BlocksInQuad(q, [&](int x, int y) { board.Set(x, y, 4); });
    // The flag list is used a second time; that it still holds three flags shows CollectQuad
    // replaces its content instead of appending.
    Logic::CollectQuad(board, quads);
    EXPECT_EQ(quads, (Flags{true, true, false}));
    EXPECT_EQ((CleanUpResult{std::nullopt, std::nullopt, quads}.GetScore()), 64);
    EXPECT_EQ(board, QuadBoard()) << "the blocked centre stays, everything on rings 0 and 1 goes";
}

TEST(LogicTest, RingWalkVisitsCornersTwice) {
    // A ring has four sides and each is walked in full, so the corners come up twice. Ring 0 has
    // sides of 8, giving 4 * 8 = 32 calls for 32 - 4 = 28 cells; the sides shrink to 6 and 4 for
    // the next rings. A callback that counts or adds must allow for the repeats.
    for (auto [q, calls, cells] : {std::tuple{0, 32, 28}, {1, 24, 20}, {2, 16, 12}}) {
        int count = 0;
        std::set<std::pair<int, int>> distinct;
        Logic::BlocksInQuad(q, [&](int x, int y) {
            ++count;
            distinct.insert({x, y});
        });
        EXPECT_EQ(count, calls) << "ring " << q;
        EXPECT_EQ(static_cast<int>(distinct.size()), cells) << "ring " << q;
    }
}

TEST(LogicTest, PredictionsMatchTheClear) {
    Grid board = BoardFromText({"11111111", "2.......", "2.......", "2.......",
                                "2.......", "2.......", "2.......", "2......."});
    EXPECT_EQ(BlockExtension::PredictFullRows(board), (Flags{true, false, false, false, false, false, false, false}));
    // Column 0 is full although it mixes kinds, a 1 above seven 2s. It shares its top cell with
    // row 0, so it also shows that predicting the rows did not clear them.
    EXPECT_EQ(BlockExtension::PredictFullColumns(board), (Flags{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(BlockExtension::PredictFullQuads(QuadBoard()), (Flags{false, false, false}));
    EXPECT_EQ(CleanUpResult{}.GetScore(), 0);
    EXPECT_FALSE(CleanUpResult{}.HasCollectBlock());
}

TEST(LogicTest, AvailabilityConsidersClearsBetweenPieces) {
    // Only the top row has room, for one cell; filling it clears the row and makes room for b6_1.
    Grid board = BoardFromText({"1111111.", "22222222", "33333333", "44444444",
                                "55555555", "66666666", "77777777", "88888888"});
    EXPECT_FALSE(Logic::IsAvaliable(board, {&Pattern::b6_1}, Shape::FULL));
    EXPECT_TRUE(Logic::IsAvaliable(board, {&Pattern::b1, &Pattern::b6_1}, Shape::FULL));
    EXPECT_TRUE(Logic::IsAvaliable(board, {&Pattern::b6_1, &Pattern::b1}, Shape::FULL)) << "any order is tried";
    EXPECT_TRUE(Logic::IsAvaliable(board, {}, Shape::FULL));
    // IsAvaliableNextPlay is content when one piece fits the board as it stands. Neither piece
    // fits the single free cell here, while in the next line b1 does.
    EXPECT_FALSE(Logic::IsAvaliableNextPlay(board, {&Pattern::b6_1, &Pattern::b2}, Shape::FULL));
    EXPECT_TRUE(Logic::IsAvaliableNextPlay(board, {&Pattern::b6_1, &Pattern::b1}, Shape::FULL));
    Grid full(8, 8, 3);
    // No pieces counts as available even on a full grid, so the answer means something only once
    // pieces have been dealt.
    EXPECT_TRUE(Logic::IsAvaliableNextPlay(full, {}, Shape::FULL));
}

TEST(GeometricTest, CopiesAreIndependentAndSlotsNeedSlots) {
    Geometric board;
    board.SetupBoard(Shape::QUAD);
    Geometric copy;
    copy.Copy(board);
    copy.values.Set(0, 0, 7);
    EXPECT_EQ(board.values.At(0, 0), 0);
    EXPECT_EQ(copy.shape, Shape::QUAD);

    NextGeometric slot;
    // A slot can be copied only from another slot; a plain board as the source throws. Between
    // slots, the removed flag goes along with the values.
    EXPECT_THROW(slot.Copy(board), InvalidCastError);
    NextGeometric source;
    source.values = Pattern::b3;
    source.removed = true;
    slot.Copy(source);
    EXPECT_TRUE(slot.removed);
    EXPECT_EQ(slot.values, Pattern::b3);
}

}  // namespace
}  // namespace blocks::puzzle
