#pragma once
// One entry of a ranking as the ranking window shows it.
#include <optional>
#include <string>
#include <vector>

#include "data/json/Json.h"
#include "platform/services/game_services/GameServices.h"

namespace blocks::leaderboard {

struct RankingModel {
    std::string userId;
    std::string userName;  // may be empty
    int score = 0;
    int rank = 0;  // from 1

    bool operator==(const RankingModel&) const = default;

    static RankingModel From(const platform::RankingEntry& entry) {
        return {entry.userId, entry.userName, entry.score, entry.rank};
    }
    // Wire form {"i": id, "n": name, "s": score, "r": rank}; none for an absent (null) object,
    // missing or mistyped members read as empty or 0, numbers beyond 32 bits are clamped.
    static std::optional<RankingModel> Create(const json::Json& object);
    // Every object of an array (none for an absent one).
    static std::vector<RankingModel> CreateList(const json::Json& array);
};

}  // namespace blocks::leaderboard
