#pragma once
// The device's anonymous account at the score service: a random device id and a secret, kept
// in one file of the data folder that only its owner may read.
#include <filesystem>
#include <string>

#include "data/json/Json.h"

namespace blocks::platform {

struct DeviceAccountFile {
    std::string device;
    std::string secret;
    BLOCKS_JSON_FIELDS(device, secret)
};

// The account kept at `path`, made on first use; a damaged file is kept aside and replaced.
DeviceAccountFile LoadOrCreateAccount(const std::filesystem::path& path);

}  // namespace blocks::platform
