#pragma once
// What it takes to play a game again: its seed, its placements in order and the revives it
// took. The game keeps one while it is played; the saved game and the score service carry it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/json/Json.h"

namespace blocks::puzzle {

struct Placement {
    int slot = 0;  // 0 .. 2
    int x = 0;     // column and row of the piece's top-left cell, 0 .. 7
    int y = 0;
    bool operator==(const Placement&) const = default;
};

struct GameRecord {
    // The score service's ticket for the game; empty when the game was dealt from a local seed.
    std::string gameId;
    std::uint64_t seed = 0;
    // Three digits per placement: slot, column, row. Compact, so a long game fits a request.
    std::string moves;
    // For each revive taken, the number of placements made before it.
    std::vector<int> revives;

    size_t MoveCount() const { return moves.size() / 3; }
    // None when the text at that placement is not three digits of a slot and a cell.
    std::optional<Placement> MoveAt(size_t index) const;
    void AddMove(const Placement& placement);

    BLOCKS_JSON_FIELDS(gameId, seed, moves, revives)
};

}  // namespace blocks::puzzle
