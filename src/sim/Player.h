#pragma once
// The simulator's built-in player: the placement that clears the most lines (or rings),
// then the one that leaves the fewest isolated holes; the first such in slot, row, column
// order.
#include <optional>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/LattisGame.h"
#include "puzzle/Shape.h"

namespace blocks::sim {

struct Move {
    int slot = 0;
    int x = 0;
    int y = 0;
};

// None when no remaining piece fits anywhere.
std::optional<Move> ChooseMove(const puzzle::LattisGame& game);
// The same outside a game: one piece per slot, nullptr where the slot is empty.
std::optional<Move> ChooseMove(const puzzle::Grid& board, puzzle::Shape shape, const std::vector<const puzzle::Grid*>& slots);

}  // namespace blocks::sim
