#pragma once
// The dealer's two searches as plainly as they are worded: int grids, a board copy for every
// candidate placement, a list copy at every level. Kept as the yardstick the fast dealer is
// measured and checked against.
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Logic.h"
#include "puzzle/Shape.h"

namespace blocks::reference {

using IntGrid = std::vector<std::vector<int>>;  // row index first

IntGrid ToIntGrid(const puzzle::Grid& grid);

bool IsAvaliable(const IntGrid& board, const std::vector<const IntGrid*>& pieces, puzzle::Shape shape);
bool IsAvaliable(const puzzle::Grid& board, const puzzle::PieceList& pieces, puzzle::Shape shape);

// Same random draws as the game's dealer: shuffles pool, copies and shuffles twice.
puzzle::PieceList RenewBlocks(const puzzle::Grid& board, puzzle::Shape shape, puzzle::PieceList& pool);

}  // namespace blocks::reference
