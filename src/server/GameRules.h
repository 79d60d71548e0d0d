#pragma once
// What the service needs to replay games: each leaderboard's mode record from the game's
// master document, the board that sums a player's verified games, the board of the daily
// challenge, and the limits on when a game may arrive.
#include <cstdint>
#include <map>
#include <string>

#include "puzzle/Mode.h"

namespace blocks::server {

struct GameRules {
    std::map<std::string, puzzle::MasterMode> modes;  // by leaderboard id
    std::string totalBoard;                           // empty when the document has none
    // Dealt from the seed of the day, one ranked game a player and day; empty: no daily.
    std::string dailyBoard;
    std::int64_t lifetimeSeconds = 7 * 86'400;        // an issued game is accepted this long
    // No hand places a piece faster than this, timed or not.
    std::int64_t minMoveMillis = 150;
    // Timed modes: the clock stands while a move's pieces are cleared and dealt, while the
    // revive's video plays and while the game is paused; that much is allowed beyond it.
    std::int64_t moveAllowanceMillis = 1'500;
    std::int64_t reviveAllowanceSeconds = 120;
    std::int64_t graceSeconds = 300;
};

// Reads "Blocks_MasterMode" and "Blocks_MasterLeaderBoard" of a master document: a board whose
// id is a mode's id replays that mode; the board of id "total" is the total, and the board of
// id "daily", when a mode of that id gives its rules, is the daily challenge's. Throws
// std::runtime_error with the reason when the document cannot be used.
GameRules LoadGameRules(const std::string& masterPath);

}  // namespace blocks::server
