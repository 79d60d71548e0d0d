#pragma once
// The single-machine store: one SQLite file in WAL mode, one connection per concurrent request.
// Request counters stay in memory: one machine, one process owns the file.
#include "server/ScoreStore.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace blocks::server {

class SqliteScoreStore : public ScoreStore {
public:
    // Opens (or creates) the file; throws StoreError when it cannot.
    explicit SqliteScoreStore(std::string path);
    ~SqliteScoreStore() override;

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
    std::unique_ptr<Connection> Open();

    std::string _path;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<Connection>> _idle;

    std::mutex _countMutex;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> _counts;  // player -> (window, count)
};

}  // namespace blocks::server
