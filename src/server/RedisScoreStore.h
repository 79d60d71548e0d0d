#pragma once
// The store for many service instances: Redis sorted sets, one per leaderboard and period.
// Every key of one leaderboard carries the same hash tag, so a leaderboard lives on one
// Cluster slot and its updates run as one script there. Client text only ever travels as
// command arguments, never inside a command or a script.
#include "server/ScoreStore.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace blocks::server {

class RedisScoreStore : public ScoreStore {
public:
    // Connects once to check the address; throws StoreError when Redis does not answer.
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
    std::int64_t CountRequest(const std::string& playerId, std::int64_t window) override;
    bool Healthy() override;

    class Connection;

private:
    class Lease;

    std::string _host;
    int _port;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<Connection>> _idle;
};

}  // namespace blocks::server
