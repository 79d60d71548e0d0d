#pragma once
// The newest published version and the prompt that announces it.
#include <string>

#include "data/json/Records.h"

namespace blocks::data {

struct MasterUpdateApp : IMasterData {
    std::string latestVersion;  // dotted numbers, e.g. 2.4.0
    bool forceUpdate = false;
    bool forceDisplay = false;
    bool repeatedly = false;
    std::string title;
    std::string message;
    std::string url;
    BLOCKS_JSON_FIELDS(latestVersion, forceUpdate, forceDisplay, repeatedly, title, message, url)
};

struct UserUpdateApp : IUserData {
    std::string displayedVersion;  // the latestVersion the prompt was last shown for
    BLOCKS_JSON_FIELDS(displayedVersion)
};

}  // namespace blocks::data
