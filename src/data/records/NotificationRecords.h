#pragma once
// The reminder notification; only the first record of the list is used.
#include <string>

#include "data/json/Records.h"

namespace blocks::data {

struct MasterLocalNotification : IMasterData, Multiable {
    std::string title;
    std::string content;
    std::string timeNotification;  // time of day, "6h30" or "6:30"
    std::string timeRepeat;        // repeat interval, same form
    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, title, content, timeNotification, timeRepeat)
};

}  // namespace blocks::data
