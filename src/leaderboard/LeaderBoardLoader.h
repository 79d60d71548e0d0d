#pragma once
// The entries of one ranking (a mode and a time span, key "classic_week") fetched so far
// through the game services, page by page, with the player's own entry.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/RankingModel.h"
#include "platform/core/Component.h"

namespace blocks::platform {
class GameServices;
}

namespace blocks::leaderboard {

class LeaderBoardSubSystem;

class LeaderBoardLoader : public platform::Component {
public:
    static constexpr std::int64_t CLEAN_UP_NOT_SET = -1;

    std::string leaderBoardId;  // ranking key: mode id and time span joined by "_"
    std::vector<RankingModel> ranks;
    std::optional<RankingModel> userRank;
    std::int64_t cleanUpTime = CLEAN_UP_NOT_SET;
    bool IsLoading = false;
    bool IsGetAll = false;
    bool IsError = false;

    void OnInject(const platform::Container& container) override;

    // Entries so far, plus the spinner row while a fetch runs.
    int Total() const { return static_cast<int>(ranks.size()) + (IsLoading ? 1 : 0); }
    void CleanCache();
    // Fetches up to `number` more entries and calls back with this loader when they are in
    // (or the fetch failed). Ignored while a fetch runs or when everything is in.
    void Load(int number, std::function<void(LeaderBoardLoader*)> callback);

    // "classic_week" -> mode "classic", span "week"; an unknown span reads as all time.
    static std::string ModeOf(const std::string& key);
    static std::string SpanOf(const std::string& key);

private:
    LeaderBoardSubSystem* _leaderBoardSubSystem = nullptr;
    platform::GameServices* _services = nullptr;
    int _generation = 0;  // a clean-up makes answers of earlier fetches stale
};

}  // namespace blocks::leaderboard
