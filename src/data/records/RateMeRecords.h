#pragma once
// The rate-me flow: thresholds and store page, and the player's last answer.
#include <cstdint>
#include <string>

#include "data/Data.h"
#include "data/json/Records.h"
#include "platform/time/WallClock.h"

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

    // "major.minor" of a version; empty for a version without a dot.
    static std::string SplitVersion(const std::string& version) {
        const auto first = version.find('.');
        if (first == std::string::npos) return {};
        const auto second = version.find('.', first + 1);
        return version.substr(0, second);
    }

    // Whether the enjoying question is due after a game that ended with `score`, with the
    // app at `appVersion`. A new major or minor version asks anyone who reaches the threshold;
    // within one, only a player who said yes and has not rated or refused, once enough days
    // have passed.
    static bool IsNeedShowEnjoying(int score, const std::string& appVersion) {
        const auto* user = Data::Get<UserRateMe>();
        const auto* master = Data::Get<MasterRateMe>();
        if (!user || !master) return false;
        if (SplitVersion(user->LastVersion) != SplitVersion(appVersion)) return score >= master->score;
        if (user->UserEnjoying == data::UserEnjoying::NotSoGreate) return false;
        if (user->UserAction == data::UserAction::Rate || user->UserAction == data::UserAction::NoThanks) return false;
        constexpr platform::Ticks kTicksPerDay = platform::kTicksPerSecond * 86'400;
        const platform::Ticks elapsed = Data::Clock().Now() - user->LastAppear;
        return elapsed / kTicksPerDay >= master->nextDay;
    }

    static void UserActionGreate(data::UserAction action, const std::string& appVersion) {
        Answer(appVersion, [action](UserRateMe& user) {
            user.UserEnjoying = data::UserEnjoying::Greate;
            user.UserAction = action;
        });
    }

    static void UserEnjoyingNotSoGreate(const std::string& appVersion) {
        Answer(appVersion, [](UserRateMe& user) { user.UserEnjoying = data::UserEnjoying::NotSoGreate; });
    }

    BLOCKS_JSON_FIELDS(LastVersion, UserEnjoying, UserAction, LastAppear)

private:
    template <class Change>
    static void Answer(const std::string& appVersion, Change change) {
        auto* user = Data::Get<UserRateMe>();
        if (!user) return;
        user->LastAppear = Data::Clock().Now();
        user->LastVersion = appVersion;
        change(*user);
        Data::Save(*user);
    }
};

}  // namespace blocks::data

BLOCKS_JSON_ENUM(blocks::data::UserEnjoying, None, Greate, NotSoGreate)
BLOCKS_JSON_ENUM(blocks::data::UserAction, None, Rate, Later, NoThanks)
