/*
 * Fetches one ranking page by page and appends the entries to ranks. Load turns the key into a
 * query that begins after the entries already held, and the answer updates the entries and state
 * flags before the callback runs. IsLoading limits the loader to one fetch at a time, while
 * _generation ties each answer to the cache it was requested for.
 */
#include "leaderboard/LeaderBoardLoader.h"

#include "base/ActionExtensions.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "log/Log.h"
#include "platform/di/Container.h"
#include "platform/services/game_services/GameServices.h"

namespace blocks::leaderboard {

void LeaderBoardLoader::OnInject(const platform::Container& container) {
    _leaderBoardSubSystem = container.Find<LeaderBoardSubSystem>();
    _services = container.Find<platform::GameServices>();
}

void LeaderBoardLoader::CleanCache() {
    ranks.clear();
    IsLoading = false;
    IsGetAll = false;
    IsError = false;
    cleanUpTime = CLEAN_UP_NOT_SET;
    userRank.reset();
    ++_generation;
}

std::string LeaderBoardLoader::ModeOf(const std::string& key) {
    // The last underscore separates the parts, so a mode id may contain some itself: "a_b_week"
    // gives "a_b" and "week".
    auto separator = key.rfind('_');
    return separator == std::string::npos ? key : key.substr(0, separator);
}

std::string LeaderBoardLoader::SpanOf(const std::string& key) {
    auto separator = key.rfind('_');
    return separator == std::string::npos ? std::string() : key.substr(separator + 1);
}

void LeaderBoardLoader::Load(int number, std::function<void(LeaderBoardLoader*)> callback) {
    // These cases return without calling back.
    if (IsLoading || IsGetAll || number <= 0) return;
    if (!_services || !_leaderBoardSubSystem) {
        IsError = true;
        base::Do(callback, this);
        return;
    }
    platform::RankingQuery query;
    query.leaderboardId = _leaderBoardSubSystem->FindLeaderBoardId(ModeOf(leaderBoardId));
    query.span = platform::ParseTimeSpan(SpanOf(leaderBoardId)).value_or(platform::TimeSpan::All);
    // Ranks count from 1: with 20 entries held, the next page starts at 21.
    query.fromRank = static_cast<int>(ranks.size()) + 1;
    query.count = number;
    IsLoading = true;
    IsError = false;
    platform::Ref<LeaderBoardLoader> self(this);
    const int generation = _generation;
    _services->LoadRanking(query, [self, generation, callback](const platform::ServiceResult& result,
                                                               const platform::RankingPage& page) {
        // An answer from before a clean-up must not touch IsLoading either, as that flag may now
        // belong to a newer fetch. Its callback is dropped too.
        if (!self || self->_generation != generation) return;
        self->IsLoading = false;
        if (!result.success) {
            log::Warn("Ranking {} not loaded: {}", self->leaderBoardId, result.message);
            self->IsError = true;
        } else {
            for (const auto& entry : page.entries) self->ranks.push_back(RankingModel::From(entry));
            if (page.self) self->userRank = RankingModel::From(*page.self);
            self->IsGetAll = !page.more;
        }
        base::Do(callback, self.Get());
    });
}

}  // namespace blocks::leaderboard
