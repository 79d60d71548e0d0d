/*
 * Keeps scores and the player's name in SQLite and answers requests through a queue. A request
 * does its database work inside the call and posts just the callback to _completed, so results
 * reach the caller when DeliverCompleted drains it. Activate has to come before Authenticate, and
 * Authenticate before scores, rankings and name changes, which otherwise answer "Not signed in".
 * InsertScore and ReadPage share the database through two statements prepared in the constructor;
 * one that could not be prepared stays null and turns into a failed result.
 */
#include "platform/services/game_services/LocalGameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <random>

#include "log/Log.h"
#include "platform/storage/SqliteStatement.h"
#include "platform/text/PlayerName.h"

namespace blocks::platform {

namespace {

constexpr Ticks kTicksPerDay = 86'400 * kTicksPerSecond;

// Runs at each start, hence IF NOT EXISTS. The index holds the three columns the best-score query
// uses, so SQLite can answer it without reading the table. The table's name is also written out in
// both prepared statements and in kScoresTable, and they must agree.
const char* const kCreateScores =
    "CREATE TABLE IF NOT EXISTS game_services_scores("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard TEXT NOT NULL, score INTEGER NOT NULL, time INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS game_services_scores_rank ON game_services_scores(leaderboard, score DESC, time)";

// The caller owns the statement and must finalize it. SQLite checks table names while preparing,
// so the tables must exist by then.
sqlite3_stmt* Prepare(SqliteDatabase& database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database.Handle(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        log::Error("Game services: cannot prepare \"{}\": {}", sql, database.LastError());
        return nullptr;
    }
    return statement;
}

// Scores are stored with 64 bits but a ranking entry holds an int: 3,000,000,000 is shown as
// 2,147,483,647 instead of wrapping to a negative number.
int ClampToInt(sqlite3_int64 value) {
    return static_cast<int>(std::clamp<sqlite3_int64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string NewPlayerId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> nibble(0, 15);
    std::string id = "local-";
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[nibble(device)];
    return id;
}

}  // namespace

LocalGameServices::LocalGameServices(std::shared_ptr<SqliteDatabase> database, const WallClock& clock)
    : _database(std::move(database)), _clock(clock), _player(_database, kPlayerTable) {
    _database->Execute(kCreateScores);
    _insert = Prepare(*_database, "INSERT INTO game_services_scores(leaderboard, score, time) VALUES(?1, ?2, ?3)");
    _selectBest = Prepare(*_database, "SELECT MAX(score) FROM game_services_scores WHERE leaderboard = ?1 AND time >= ?2 AND time < ?3");
    _userName = CleanName(_player.Get("userName").value_or(""));
}

LocalGameServices::~LocalGameServices() {
    // This runs before the members are destroyed, so the connection is still held while its
    // statements are finalized. Finalizing a null statement does nothing.
    sqlite3_finalize(_insert);
    sqlite3_finalize(_selectBest);
}

Ticks LocalGameServices::SpanStart(TimeSpan span, Ticks now) {
    // Cuts the time of day off, which rounds down for counts from zero up. For a time on day 9,
    // Day starts at day 9, Yesterday at day 8 and Week at day 7, since 9 % 7 is 2.
    Ticks day = now - now % kTicksPerDay;
    switch (span) {
        case TimeSpan::Day: return day;
        case TimeSpan::Yesterday: return day - kTicksPerDay;
        // Day 0 of the tick count, 1 January of year 1, was a Monday.
        case TimeSpan::Week: return day - (day / kTicksPerDay % 7) * kTicksPerDay;
        case TimeSpan::All: break;
    }
    return std::numeric_limits<Ticks>::min();
}

// The name the game keeps is the one chosen last, even when it could not be passed on then.
void LocalGameServices::Configure(const GameServicesConfig& config) {
    _config = config;
    // An empty account name leaves the name read from the database in place. A configured one is
    // held in memory and not written to the table here.
    if (!config.accountName.empty()) _userName = CleanName(config.accountName);
}

void LocalGameServices::Deliver(ResultCallback callback, ServiceResult result) {
    if (!callback) return;
    _completed.Post([callback = std::move(callback), result = std::move(result)] { callback(result); });
}

// An empty stored id counts as none. When storing a new id fails, it still serves for this run,
// because Authenticate keeps it in _playerId and does not ask again.
std::string LocalGameServices::StoredPlayerId() {
    if (auto stored = _player.Get("playerId"); stored && !stored->empty()) return *stored;
    std::string id = NewPlayerId();
    if (!_player.Commit({{"playerId", id}})) log::Error("Game services: the local player id could not be stored");
    return id;
}

void LocalGameServices::Authenticate(ResultCallback callback) {
    if (!_active) {
        Deliver(std::move(callback), {false, "Game services not activated"});
        return;
    }
    if (_playerId.empty()) _playerId = StoredPlayerId();
    _authenticated = true;
    Deliver(std::move(callback), {true, "Success"});
}

bool LocalGameServices::InsertScore(std::int64_t score, const std::string& leaderboardId) {
    if (!_insert) return false;
    StatementUse use(_insert);
    BindText(*use, 1, leaderboardId);
    sqlite3_bind_int64(*use, 2, score);
    // The time is taken on storing, so a game counts for the day and week in which it was
    // reported.
    sqlite3_bind_int64(*use, 3, _clock.Now());
    if (sqlite3_step(*use) == SQLITE_DONE) return true;
    log::Error("Game services: storing a score of {} failed: {}", leaderboardId, _database->LastError());
    return false;
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) {
    if (!_authenticated) return Deliver(std::move(callback), {false, "Not signed in"});
    if (leaderboardId.empty()) return Deliver(std::move(callback), {false, "Unknown leaderboard"});
    if (!InsertScore(score, leaderboardId)) return Deliver(std::move(callback), {false, "Score not stored"});
    Deliver(std::move(callback), {true, "Success"});
}

void LocalGameServices::LoadDaily(DailyCallback callback) {
    _completed.Post([callback = std::move(callback)] {
        if (callback) callback({false, "the daily challenge is played on a score service"}, DailyStatus{});
    });
}

void LocalGameServices::IssueGame(const std::string&, IssueCallback callback) {
    _completed.Post([callback = std::move(callback)] {
        if (callback) callback({false, "this device's own leaderboards issue no games"}, IssuedGame{});
    });
}

void LocalGameServices::ReportGame(const PlayedGame&, ResultCallback callback) {
    Deliver(std::move(callback), {false, "this device's own leaderboards replay no games", true});
}

// Every game kept here is the one local player's, whatever name it was played under: a ranking
// is that player's one row, the best game of the period under the name chosen last.
std::optional<RankingPage> LocalGameServices::ReadPage(const RankingQuery& query) {
    if (!_selectBest) return std::nullopt;
    StatementUse use(_selectBest);
    BindText(*use, 1, query.leaderboardId);
    // Read once, so that both ends of yesterday's range come from the same instant even when
    // midnight passes during the call.
    const Ticks now = _clock.Now();
    sqlite3_bind_int64(*use, 2, SpanStart(query.span, now));
    // Yesterday's ranking ends where today's begins.
    sqlite3_bind_int64(*use, 3, query.span == TimeSpan::Yesterday ? SpanStart(TimeSpan::Day, now)
                                                                  : std::numeric_limits<Ticks>::max());
    // MAX without GROUP BY gives one row even when nothing matches, holding NULL. Anything but a
    // row is therefore an error, and an empty period is told apart by the NULL check below.
    if (sqlite3_step(*use) != SQLITE_ROW) {
        log::Error("Game services: reading the ranking of {} failed: {}", query.leaderboardId, _database->LastError());
        return std::nullopt;
    }
    RankingPage page;
    if (sqlite3_column_type(*use, 0) == SQLITE_NULL) return page;  // nothing played in the period
    page.self = RankingEntry{_playerId, _userName, ClampToInt(sqlite3_column_int64(*use, 0)), 1};
    // The one row has rank 1, so a page starting at rank 11 has no entries but still carries the
    // player's own standing in self.
    if (query.fromRank <= 1) page.entries.push_back(*page.self);
    return page;
}

void LocalGameServices::LoadRanking(const RankingQuery& query, PageCallback callback) {
    if (!callback) return;
    ServiceResult result{true, "Success"};
    RankingPage page;
    if (!_authenticated) {
        result = {false, "Not signed in"};
    } else if (auto read = ReadPage(query)) {
        page = std::move(*read);
    } else {
        result = {false, "Ranking not readable"};
    }
    // The page was read during the call: a score reported between now and the delivery is not in
    // it.
    _completed.Post([callback = std::move(callback), result = std::move(result), page = std::move(page)] {
        callback(result, page);
    });
}

void LocalGameServices::UpdateName(const std::string& userName, ResultCallback callback) {
    if (!_authenticated) return Deliver(std::move(callback), {false, "Not signed in"});
    std::string clean = CleanName(userName);
    // Stored first, so a failed write leaves the old name both in memory and in the database.
    if (!_player.Commit({{"userName", clean}})) return Deliver(std::move(callback), {false, "Name not stored"});
    _userName = std::move(clean);
    Deliver(std::move(callback), {true, "Success"});
}

}  // namespace blocks::platform
