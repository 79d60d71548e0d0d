#pragma once
// The argument with which the game screen is opened.
#include <cstdint>
#include <optional>
#include <string>

#include "data/json/Json.h"
#include "puzzle/LattisGame.h"

namespace blocks::puzzle {

// A game the score service has dealt already: its ticket and seed.
struct IssuedSeed {
    std::string gameId;
    std::uint64_t seed = 0;

    BLOCKS_JSON_FIELDS(gameId, seed)
};

struct GameArgument {
    std::string modeId;
    bool tutorial = false;   // start with the tutorial steps
    bool howToPlay = false;  // tutorial opened from a menu: no tutorial analytics
    std::optional<LattisGame::RawData> backup;  // a saved unfinished game to resume
    // Dealt from this instead of asking the service at the start (the daily challenge's game).
    std::optional<IssuedSeed> issued;

    // "classic", no tutorial, no backup.
    static GameArgument Default() {
        GameArgument argument;
        argument.modeId = "classic";
        return argument;
    }
    // What a restart plays: the same mode, never the tutorial, a saved game or a game the
    // service dealt before (a restart asks it again).
    void Renew() {
        backup.reset();
        issued.reset();
        tutorial = false;
        howToPlay = false;
    }

    BLOCKS_JSON_FIELDS(modeId, tutorial, howToPlay, backup, issued)
};

}  // namespace blocks::puzzle
