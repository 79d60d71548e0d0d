#pragma once
// The rate-me flow: thresholds and store page, and the player's last answer.
#include <cstdint>
#include <string>

#include "data/json/Records.h"

namespace blocks::data {

enum class UserEnjoying { None = 0, Greate = 1, NotSoGreate = 2 };
enum class UserAction { None = 0, Rate = 1, Later = 2, NoThanks = 3 };

struct MasterRateMe : IMasterData {
    int score = 0;
    std::string UrlAndroid;
    std::string UrlIos;
    float minTime = 0;  // seconds away from the game after Rate for the rating to count
    int nextDay = 1;
    BLOCKS_JSON_FIELDS(score, UrlAndroid, UrlIos, minTime, nextDay)
};

// Reserved: nothing reads it; the store address comes from MasterRateMe.
struct MasterBlocks : IMasterData {
    std::string rateMeUrl;
    BLOCKS_JSON_FIELDS(rateMeUrl)
};

struct UserRateMe : IUserData {
    std::string LastVersion;
    data::UserEnjoying UserEnjoying = data::UserEnjoying::None;
    data::UserAction UserAction = data::UserAction::None;
    std::int64_t LastAppear = 0;  // ticks
    BLOCKS_JSON_FIELDS(LastVersion, UserEnjoying, UserAction, LastAppear)
};

}  // namespace blocks::data

BLOCKS_JSON_ENUM(blocks::data::UserEnjoying, None, Greate, NotSoGreate)
BLOCKS_JSON_ENUM(blocks::data::UserAction, None, Rate, Later, NoThanks)
