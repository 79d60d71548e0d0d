#pragma once
// The argument with which the game screen is opened.
#include <optional>
#include <string>

#include "data/json/Json.h"
#include "puzzle/LattisGame.h"

namespace blocks::puzzle {

struct GameArgument {
    std::string modeId;
    bool tutorial = false;   // start with the tutorial steps
    bool howToPlay = false;  // tutorial opened from a menu: no tutorial analytics
    std::optional<LattisGame::RawData> backup;  // a saved unfinished game to resume

    // "classic", no tutorial, no backup.
    static GameArgument Default() {
        GameArgument argument;
        argument.modeId = "classic";
        return argument;
    }
    // What a restart plays: the same mode, never the tutorial or a saved game.
    void Renew() {
        backup.reset();
        tutorial = false;
        howToPlay = false;
    }

    BLOCKS_JSON_FIELDS(modeId, tutorial, howToPlay, backup)
};

}  // namespace blocks::puzzle
