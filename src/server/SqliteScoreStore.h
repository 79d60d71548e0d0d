#pragma once
// The single-machine store: one SQLite file in WAL mode. Writes go through one writer that
// commits concurrent ones together; reads take a connection of their own from a pool.
// Request counters stay in memory: each process counts its own.
#include "server/ScoreStore.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace blocks::server {

class SqliteConnection;
class SqliteGroupCommit;

class SqliteScoreStore : public ScoreStore {
public:
    // Opens (or creates) the file and brings its schema up to date; throws StoreError when it cannot.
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
    IssuedGame IssueGame(IssuedGame game, const std::string& onceKey) override;
    bool HasOnceGame(const std::string& playerId, const std::string& board, const std::string& onceKey) override;
    std::optional<IssuedGame> FindGame(const std::string& playerId, const std::string& gameId) override;
    std::optional<std::int64_t> SettleGame(const std::string& playerId, const std::string& gameId, std::int64_t score,
                                           bool counted) override;
    std::int64_t CountRequest(const std::string& playerId, std::int64_t window) override;
    bool Healthy() override;

private:
    class Lease;
    // On the writer's thread only.
    void NotePeriods(SqliteConnection& db, const std::string& board, const std::vector<PeriodKey>& periods);
    bool PruneStep(SqliteConnection& db);

    std::string _path;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<SqliteConnection>> _idle;

    std::mutex _countMutex;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> _counts;  // player -> (window, count)

    // The newest week and day seen per board, and past periods still to be removed.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> _newestPeriods;
    std::deque<std::pair<std::string, PeriodKey>> _stalePeriods;

    std::unique_ptr<SqliteGroupCommit> _writer;  // last: its thread uses the members above
};

}  // namespace blocks::server
