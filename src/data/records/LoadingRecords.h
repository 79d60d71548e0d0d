#pragma once
// Records of the data store itself: the first-run flag and the version migration log.
#include <algorithm>
#include <string>
#include <vector>

#include "data/json/Records.h"

namespace blocks::data {

// True for good once the shipped default user document has been installed on this device.
struct UserInit : IUserData {
    bool isInited = false;
    BLOCKS_JSON_FIELDS(isInited)
};

struct UserProcessUpdateApp : IUserData {
    std::string lastVersion;  // the version that first ran the migration; set once
    std::vector<std::string> alreadyUpdateVersion;

    bool IsAlreadyUpdate(const std::string& version) const {
        return std::find(alreadyUpdateVersion.begin(), alreadyUpdateVersion.end(), version) !=
               alreadyUpdateVersion.end();
    }
    void UpdateVersion(const std::string& version) {
        if (!IsAlreadyUpdate(version)) alreadyUpdateVersion.push_back(version);
    }

    BLOCKS_JSON_FIELDS(lastVersion, alreadyUpdateVersion)
};

}  // namespace blocks::data
