#pragma once
// The rule book of the board: placement, line and ring clears, and the availability
// searches the dealer and the out-of-moves test rely on. Stateless; throws
// IndexOutOfRangeError for cells outside a grid.
#include <functional>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Shape.h"

namespace blocks::puzzle {

class LattisGame;

// Pieces are shared catalogue grids; a list may hold the same grid twice.
using PieceList = std::vector<const Grid*>;
using Flags = std::vector<bool>;

struct Position {
    int x = 0;
    int y = 0;
    bool operator==(const Position&) const = default;
};

namespace Logic {

inline constexpr int QUAD_BORDER = 3;

std::int32_t GetValueAt(const Grid& grid, int x, int y);
std::int32_t GetValueAt(const Grid& grid, Position position);
void SetValueAt(Grid& grid, int x, int y, std::int32_t value);
void SetValueAt(Grid& grid, Position position, std::int32_t value);
inline int Width(const Grid& grid) { return grid.Columns(); }
inline int Height(const Grid& grid) { return grid.Rows(); }

// Top-left corner of the piece at (x, y); only the piece's filled cells are tested.
bool CanInsert(const Grid& board, const Grid& piece, int x, int y);
// Writes the piece's filled cells without testing; callers test with CanInsert first.
void Insert(Grid& board, const Grid& piece, int x, int y);

// Every cell of ring q (0 outer .. 2 inner) of the 8 x 8 board; corners are visited twice.
void BlocksInQuad(int q, const std::function<void(int x, int y)>& callback);

void CheckFull(const Grid& board, Flags& colums, Flags& rows);
void CheckFullQuad(const Grid& board, Flags& quads);
void Collect(Grid& board, Flags& colums, Flags& rows);
void CollectQuad(Grid& board, Flags& quads);

// Does any listed piece fit anywhere now (no clears considered).
bool IsAvaliableNextPlay(const Grid& board, const PieceList& pieces, Shape shape);
// Can every listed piece be placed one after another, clears applied after each.
// Needs the 8 x 8 board (std::invalid_argument otherwise); the board is not changed.
bool IsAvaliable(const Grid& board, const PieceList& pieces, Shape shape);

// Three pieces for the game's board, drawn from the pool its score selects.
PieceList Renew(const LattisGame& game);
// The first triple of three shuffled orders of the pool that can all be placed and holds
// at most one single cell; (A[0], B[0], C[0]) when there is none. Shuffles pool in place.
PieceList RenewBlocks(const Grid& board, Shape shape, PieceList& pool);

}  // namespace Logic

}  // namespace blocks::puzzle
