#pragma once
// Boards the dealer is benchmarked and cross-checked on: the worst ones the board search
// found, and typical ones (empty, and taken from simulated games). One table for the
// benchmark and the tests, so both always see the same boards.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Logic.h"
#include "puzzle/Shape.h"

namespace blocks::reference {

enum class PoolKind { Easy, Medium, Hard, Extreme };

struct DealBoard {
    std::string name;
    puzzle::Shape shape;
    PoolKind pool;
    std::uint64_t poolSeed;  // seeds the generator before the pool is built: which corner and L pieces it holds
    std::array<std::string, 8> rows;  // '.' empty, '#' blocked, any other character a piece
    // 0: each deal starts from the generator's next state, so figures are means over orders.
    // Otherwise every deal starts from this seed: one order, the slowest the search found.
    std::uint64_t dealSeed = 0;
};

const std::vector<DealBoard>& WorstBoards();
const std::vector<DealBoard>& TypicalBoards();

// A board's eight orientations: turned a quarter clockwise `orientation % 4` times, mirrored
// left to right first from orientation 4 on; orientation 0 is the board as it stands. The
// dealer's rules do not change under them, but its search order does.
constexpr int kOrientations = 8;
puzzle::Grid Oriented(const puzzle::Grid& board, int orientation);
// The same board of the table, named after its orientation ("_turned90", "_mirrored", ...).
DealBoard Oriented(const DealBoard& board, int orientation);
// Every board in the seven orientations other than its own.
std::vector<DealBoard> TurnedBoards(const std::vector<DealBoard>& boards);

// '#' becomes -1, '.' 0, anything else 1.
puzzle::Grid ToGrid(const DealBoard& board);
// The same rows back; cells holding a kind are written 'x'.
std::array<std::string, 8> ToRows(const puzzle::Grid& board);
// Builds the board's pool after seeding the shared generator with poolSeed.
puzzle::PieceList PoolOf(const DealBoard& board);
puzzle::PieceList BuildPool(PoolKind kind);

}  // namespace blocks::reference
