#pragma once
// The player's two sound switches.
#include "data/json/Records.h"

namespace blocks::data {

struct UserSound : IUserData {
    bool enableSFX = false;
    bool enableBGM = true;
    BLOCKS_JSON_FIELDS(enableSFX, enableBGM)
};

}  // namespace blocks::data
