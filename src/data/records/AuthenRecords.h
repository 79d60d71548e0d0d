#pragma once
// Sign-in state and the player's chosen name.
#include <string>

#include "data/json/Records.h"

namespace blocks::data {

struct UserAuthen : IUserData {
    std::string name;
    bool signIn = false;  // once true, the game signs in at every start
    std::string pendingName;  // a name chosen but not yet taken by the game services
    BLOCKS_JSON_FIELDS(name, signIn, pendingName)
};

}  // namespace blocks::data
