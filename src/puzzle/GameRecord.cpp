/*
 * Keeps a game's placements as text, three digits each, and refuses text that is no slot and cell
 * when reading it back.
 */
#include "puzzle/GameRecord.h"

namespace blocks::puzzle {

namespace {
std::optional<int> DigitUpTo(char c, int highest) {
    if (c < '0' || c > '0' + highest) return std::nullopt;
    return c - '0';
}
}  // namespace

// In "012275", index 1 reads characters 3 to 5: slot 2, column 7, row 5.
std::optional<Placement> GameRecord::MoveAt(size_t index) const {
    if (index >= MoveCount()) return std::nullopt;
    auto slot = DigitUpTo(moves[index * 3], 2);
    auto x = DigitUpTo(moves[index * 3 + 1], 7);
    auto y = DigitUpTo(moves[index * 3 + 2], 7);
    if (!slot || !x || !y) return std::nullopt;
    return Placement{*slot, *x, *y};
}

// Nothing is checked here: each value must be a single digit.
void GameRecord::AddMove(const Placement& placement) {
    moves += static_cast<char>('0' + placement.slot);
    moves += static_cast<char>('0' + placement.x);
    moves += static_cast<char>('0' + placement.y);
}

}  // namespace blocks::puzzle
