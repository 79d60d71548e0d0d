#pragma once
// The simulator's built-in player: the placement that clears the most lines (or rings),
// then the one that leaves the fewest isolated holes; the first such in slot, row, column
// order.
#include <optional>

#include "puzzle/LattisGame.h"

namespace blocks::sim {

struct Move {
    int slot = 0;
    int x = 0;
    int y = 0;
};

// None when no remaining piece fits anywhere.
std::optional<Move> ChooseMove(const puzzle::LattisGame& game);

}  // namespace blocks::sim
