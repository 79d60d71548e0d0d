#pragma once
// The store for many service instances: Redis sorted sets, one per leaderboard and period,
// on one server or a Redis Cluster. Every key of one leaderboard carries the same hash tag, so
// a leaderboard lives on one slot and a report or a page is one script there: one round trip
// that sees one state. Client text only ever travels as command arguments, never inside a
// command or a script.
#include "server/ScoreStore.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace blocks::server {

namespace redis {
class RedisClient;
class SharedRequestCounts;
}  // namespace redis

class RedisScoreStore : public ScoreStore {
public:
    // Connects to the server, or to any node of a cluster, to find the slot map; throws
    // StoreError when it does not answer.
    RedisScoreStore(std::string host, int port);
    ~RedisScoreStore() override;

    DeviceAccount Register(const std::string& device, const std::string& secretDigest,
                           const std::string& newPlayerId) override;
    bool SetName(const std::string& playerId, const std::string& name) override;
    std::string Name(const std::string& playerId) override;
    Standing Report(const std::string& board, const std::vector<PeriodKey>& periods, const std::string& playerId,
                    std::int64_t score, std::int64_t reachedAt) override;
    void Import(const std::string& board, const std::vector<PeriodKey>& periods,
                const std::vector<ImportedScore>& scores) override;
    RankingPage Page(const std::string& board, const PeriodKey& period, const std::string& playerId,
                     std::int64_t from, int count) override;
    IssuedGame IssueGame(IssuedGame game, const std::string& onceKey) override;
    bool HasOnceGame(const std::string& playerId, const std::string& board, const std::string& onceKey) override;
    std::optional<IssuedGame> FindGame(const std::string& playerId, const std::string& gameId) override;
    std::optional<std::int64_t> SettleGame(const std::string& playerId, const std::string& gameId, std::int64_t score,
                                           bool counted) override;
    // Counted in this instance's memory, the instances' sums shared through Redis.
    std::int64_t CountRequest(const std::string& playerId, std::int64_t window) override;
    bool Healthy() override;

    bool Clustered() const;

private:
    std::unique_ptr<redis::RedisClient> _client;
    std::unique_ptr<redis::SharedRequestCounts> _counts;
};

}  // namespace blocks::server
