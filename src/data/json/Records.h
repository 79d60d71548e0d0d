#pragma once
// The kinds of records the registry holds. Records are plain data with public fields
// that are their JSON members; these empty bases only classify them.
#include <string>

#include "data/json/Json.h"

namespace blocks::data {

struct IData {};
// Configuration: shipped with the game, replaced by remote values, never stored on the device.
struct IMasterData : IData {};
// Player state: stored on the device, one stored setting per key.
struct IUserData : IData {};

// A record that lives in a list and is found by its id.
struct Multiable {
    std::string id;

    const std::string& Id() const { return id; }
    void SetId(std::string value) { id = std::move(value); }

    BLOCKS_JSON_FIELDS(id)
};

}  // namespace blocks::data
