/*
 * Sets up small boards by hand and checks which move the automatic player picks. A move that
 * clears a line wins over one that does not, a move that leaves no walled-in cell wins over one
 * that does, and a board without room gives no move.
 */
#include <gtest/gtest.h>

#include "puzzle/Pattern.h"
#include "sim/Player.h"

namespace blocks::sim {
namespace {

using puzzle::Pattern::b1;
using puzzle::Pattern::b4_1;

// Fills slots 0 and 1 with the given pieces and marks slot 2 as already used, so the expected slot
// numbers follow the argument order.
void Prepare(puzzle::LattisGame& game, const puzzle::Grid* first, const puzzle::Grid* second) {
    game.board.SetupBoard(puzzle::Shape::FULL);
    for (const puzzle::Grid* piece : {first, second}) {
        puzzle::NextGeometric slot;
        slot.values = *piece;
        game.nextGeometrics.push_back(slot);
    }
    game.nextGeometrics.emplace_back().removed = true;
}

TEST(PlayerTest, PrefersTheClearThenFewerHoles) {
    puzzle::LattisGame game;
    Prepare(game, &b4_1, &b1);
    for (int x = 0; x < 7; ++x) game.board.values.Set(x, 5, 3);  // row 5 misses its last cell
    auto move = ChooseMove(game);
    ASSERT_TRUE(move.has_value());
    // The single cell in slot 1 completes row 5 at (7, 5); the domino in slot 0 cannot fit into
    // that gap.
    EXPECT_EQ(move->slot, 1);
    EXPECT_EQ(move->x, 7);
    EXPECT_EQ(move->y, 5);

    // Nothing clears: at (0, 0) the domino would wall in (2, 0); one cell to the right it does not.
    puzzle::LattisGame open;
    Prepare(open, &b4_1, &b4_1);
    open.board.values.Set(3, 0, 3);
    open.board.values.Set(2, 1, 3);
    move = ChooseMove(open);
    ASSERT_TRUE(move.has_value());
    // Both slots hold the same piece, so the tie goes to the lower slot.
    EXPECT_EQ(move->slot, 0);
    EXPECT_EQ(move->x, 1);
    EXPECT_EQ(move->y, 0);
}

TEST(PlayerTest, NoMoveWhenNothingFits) {
    puzzle::LattisGame game;
    Prepare(game, &b4_1, &b4_1);
    for (int y = 0; y < 8; ++y) {
        // The values alternate like a chessboard, so no two neighbouring cells are alike and the
        // domino finds no free pair.
        for (int x = 0; x < 8; ++x) game.board.values.Set(x, y, (x + y) % 2);
    }
    EXPECT_FALSE(ChooseMove(game).has_value());
}

}  // namespace
}  // namespace blocks::sim
