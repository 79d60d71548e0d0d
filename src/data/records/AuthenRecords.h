#pragma once
// Sign-in state and the player's chosen name.
#include <string>

#include "data/json/Records.h"

namespace blocks::data {

struct UserAuthen : IUserData {
    std::string name;
    bool signIn = false;  // once true, the game signs in at every start
    BLOCKS_JSON_FIELDS(name, signIn)
};

}  // namespace blocks::data
