#pragma once
// The game services of this device alone, the default when no score service is configured.
// The local player is signed in as soon as it is asked; every reported score is kept with its
// time in a table of its own in the settings database. The device has one player, so a
// ranking is that player's one row: the best game of today, this week (from Monday) or all
// time, in local time, with the name chosen last. Player id and name are kept in the same
// database. Callbacks run from the next DeliverCompleted().
#include <memory>
#include <optional>
#include <string>

#include "platform/core/MainThreadQueue.h"
#include "platform/services/game_services/GameServices.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteKeyValueTable.h"
#include "platform/time/WallClock.h"

struct sqlite3_stmt;

namespace blocks::platform {

class LocalGameServices final : public GameServices {
public:
    static constexpr const char* kScoresTable = "game_services_scores";
    static constexpr const char* kPlayerTable = "game_services_player";

    // The clock must outlive the client.
    LocalGameServices(std::shared_ptr<SqliteDatabase> database, const WallClock& clock);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void Configure(const GameServicesConfig& config) override;
    void Activate() override { _active = true; }
    int AvailabilityStatus() const override { return 0; }

    void Authenticate(ResultCallback callback) override;
    bool IsAuthenticated() const override { return _authenticated; }
    std::string PlayerId() const override { return _authenticated ? _playerId : std::string(); }

    void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) override;
    // This device's own boards take its scores as they are: no game is issued or replayed.
    void IssueGame(const std::string& leaderboardId, IssueCallback callback) override;
    void ReportGame(const PlayedGame& game, ResultCallback callback) override;
    void LoadRanking(const RankingQuery& query, PageCallback callback) override;
    void LoadDaily(DailyCallback callback) override;
    void UpdateName(const std::string& userName, ResultCallback callback) override;

    void DeliverCompleted() override { _completed.Drain(); }

    // Start of the period a span covers, for a local time.
    static Ticks SpanStart(TimeSpan span, Ticks now);

private:
    void Deliver(ResultCallback callback, ServiceResult result);
    bool InsertScore(std::int64_t score, const std::string& leaderboardId);
    std::optional<RankingPage> ReadPage(const RankingQuery& query);
    std::string StoredPlayerId();

    std::shared_ptr<SqliteDatabase> _database;
    const WallClock& _clock;
    SqliteKeyValueTable _player;
    sqlite3_stmt* _insert = nullptr;
    sqlite3_stmt* _selectBest = nullptr;
    GameServicesConfig _config;
    bool _active = false;
    bool _authenticated = false;
    std::string _playerId;
    std::string _userName;
    MainThreadQueue _completed;
};

}  // namespace blocks::platform
