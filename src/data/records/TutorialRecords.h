#pragma once
// Tutorials by id (a mode id) and whether the player has finished each.
#include <string>
#include <vector>

#include "data/json/Records.h"

namespace blocks::data {

struct MasterTutorial : IMasterData, Multiable {
    bool firstOpenApp = false;  // started at the first start while not finished
    std::vector<std::string> modes;
    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, firstOpenApp, modes)
};

struct UserTutorial : IUserData, Multiable {
    bool finished = false;
    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, finished)
};

}  // namespace blocks::data
