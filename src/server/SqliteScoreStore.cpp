/*
 * Keeps players and leaderboards in an SQLite file. Each database call leases a connection with
 * its own prepared statements from a pool, so threads do not share one at the same time. Writes to
 * scores run in a transaction that also updates score_counts, the number of players at each score;
 * ranks and page starts are worked out from those counts. Request counting is apart from this: it
 * lives in memory under its own mutex.
 */
#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <array>
#include <optional>

namespace blocks::server {
namespace {

// Runs on every new connection, hence IF NOT EXISTS throughout. The columns of scores_by_rank
// follow the ranking order used by the page query: higher score, then earlier time, then larger
// player id. Change one and the other must follow.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  player_id TEXT PRIMARY KEY,
  device TEXT NOT NULL UNIQUE,
  secret_digest TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  period TEXT NOT NULL,
  player_id TEXT NOT NULL,
  score INTEGER NOT NULL,
  reached INTEGER NOT NULL,
  PRIMARY KEY(board, period, player_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board, period, score DESC, reached ASC, player_id DESC);
-- Players per score: a rank is a sum over the distinct scores above, never a count of players.
CREATE TABLE IF NOT EXISTS score_counts(
  board TEXT NOT NULL,
  period TEXT NOT NULL,
  score INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY(board, period, score)) WITHOUT ROWID;
)sql";

// Every value a client sends is bound to one of these, never pasted into the text.
enum Statement {
    kInsertPlayer,
    kFindDevice,
    kSetName,
    kGetName,
    kGetScore,
    kInsertScore,
    kRaiseScore,
    kCountUp,
    kCountDown,
    kDropEmptyCount,
    kPlayersAbove,
    kTiesBefore,
    kCounts,
    kPageFrom,
    kHasCounts,
    kFillCounts,
    kBegin,
    kCommit,
    kRollback,
    // Stays last: it gives the number of statements.
    kStatementCount
};

// Parameters are numbered, and Bind fills them in argument order. The tie query and the page query
// must agree on order: at the same score and time the larger player id comes first in both, or a
// player's own rank would differ from the rank shown on the page.
constexpr std::array<const char*, kStatementCount> kStatements = {
    "INSERT INTO players(player_id, device, secret_digest) VALUES(?1, ?2, ?3) ON CONFLICT(device) DO NOTHING",
    "SELECT player_id, secret_digest FROM players WHERE device = ?1",
    "UPDATE players SET name = ?2 WHERE player_id = ?1",
    "SELECT name FROM players WHERE player_id = ?1",
    "SELECT score, reached FROM scores WHERE board = ?1 AND period = ?2 AND player_id = ?3",
    "INSERT INTO scores(board, period, player_id, score, reached) VALUES(?1, ?2, ?3, ?4, ?5)",
    "UPDATE scores SET score = ?4, reached = ?5 WHERE board = ?1 AND period = ?2 AND player_id = ?3",
    "INSERT INTO score_counts(board, period, score, players) VALUES(?1, ?2, ?3, 1) "
    "ON CONFLICT(board, period, score) DO UPDATE SET players = players + 1",
    "UPDATE score_counts SET players = players - 1 WHERE board = ?1 AND period = ?2 AND score = ?3",
    "DELETE FROM score_counts WHERE board = ?1 AND period = ?2 AND score = ?3 AND players <= 0",
    "SELECT COALESCE(SUM(players), 0) FROM score_counts WHERE board = ?1 AND period = ?2 AND score > ?3",
    "SELECT COUNT(*) FROM scores WHERE board = ?1 AND period = ?2 AND score = ?3 AND "
    "(reached < ?4 OR (reached = ?4 AND player_id > ?5))",
    "SELECT score, players FROM score_counts WHERE board = ?1 AND period = ?2 ORDER BY score DESC",
    "SELECT s.player_id, COALESCE(p.name, ''), s.score FROM scores s LEFT JOIN players p ON p.player_id = s.player_id "
    "WHERE s.board = ?1 AND s.period = ?2 AND s.score <= ?3 "
    "ORDER BY s.score DESC, s.reached ASC, s.player_id DESC LIMIT ?4 OFFSET ?5",
    "SELECT EXISTS(SELECT 1 FROM score_counts) OR NOT EXISTS(SELECT 1 FROM scores)",
    "INSERT INTO score_counts(board, period, score, players) SELECT board, period, score, COUNT(*) FROM scores "
    "GROUP BY board, period, score",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

}  // namespace

// One database handle with its statements, for one thread at a time. It is opened without SQLite's
// own mutex, so the Lease is what keeps two threads apart.
class SqliteScoreStore::Connection {
public:
    explicit Connection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // The message belongs to the handle, so it is copied before the close. SQLite usually
            // hands back a handle even when opening fails, and that handle still has to be closed.
            std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StoreError("cannot open " + path + ": " + message);
        }
        // A connection that finds the file locked by another writer waits up to ten seconds before
        // it fails.
        sqlite3_busy_timeout(_db, 10'000);
        // With a write-ahead log, readers go on while another connection writes; FULL then syncs
        // the log at each commit, so a committed score survives a power loss.
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        Execute(kSchema);
        // Has to follow the schema, because preparing a statement fails when its table does not
        // exist.
        for (int i = 0; i < kStatementCount; ++i) {
            if (sqlite3_prepare_v3(_db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &_statements[i], nullptr) !=
                SQLITE_OK)
                throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(_db));
        }
        // A file from before the counts were kept gets them once.
        Transaction([this] {
            // The query gives 0 only when there are scores but no counts. The check and the fill
            // share one write transaction, so two connections opening together cannot both add the
            // counts.
            auto* has = Bind(kHasCounts);
            bool filled = Step(has) && sqlite3_column_int(has, 0) != 0;
            sqlite3_reset(has);
            if (!filled) Run(kFillCounts);
        });
    }
    ~Connection() {
        // Statements go first, since sqlite3_close refuses while one is still open. Finalizing a
        // null pointer does nothing.
        for (auto* statement : _statements) sqlite3_finalize(statement);
        sqlite3_close(_db);
    }

    // A statement reset and bound to the values, in order.
    template <typename... Values>
    sqlite3_stmt* Bind(Statement which, const Values&... values) {
        auto* statement = _statements[which];
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        int index = 0;
        (BindOne(statement, ++index, values), ...);
        return statement;
    }

    // Steps once; true while a row is there.
    bool Step(sqlite3_stmt* statement) {
        int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw StoreError(std::string("store query failed: ") + sqlite3_errmsg(_db));
    }

    void Run(Statement which) { Step(Bind(which)); }

    // Runs `work` in one write transaction, rolled back when it throws.
    template <typename Work>
    void Transaction(Work&& work) {
        Run(kBegin);
        try {
            work();
            Run(kCommit);
        } catch (...) {
            // A failing rollback is swallowed so that the caller sees the first error, which is
            // the cause.
            try {
                Run(kRollback);
            } catch (const StoreError&) {
            }
            throw;
        }
    }
    // Rows changed by the last write on this connection; read it before the next write. A SELECT
    // leaves it alone.
    int Changes() const { return sqlite3_changes(_db); }

private:
    void Execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("cannot set up the store: " + message);
        }
    }
    static void BindOne(sqlite3_stmt* statement, int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away after Bind.
        sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    static void BindOne(sqlite3_stmt* statement, int index, std::int64_t value) {
        sqlite3_bind_int64(statement, index, value);
    }
    static void BindOne(sqlite3_stmt* statement, int index, int value) { sqlite3_bind_int(statement, index, value); }

    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> _statements{};
};

namespace {

// Copies the text, because SQLite's pointer is good only until the next step or reset. The length
// is asked for after the text, and NULL becomes an empty string.
std::string Text(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

// One connection taken from the pool for the length of a call.
class SqliteScoreStore::Lease {
public:
    // The lock covers only the pool. Opening a connection touches the disk, so it happens after
    // the lock is released. The pool therefore grows to the largest number of calls that ran at
    // once.
    explicit Lease(SqliteScoreStore& store) : _store(store) {
        {
            std::lock_guard lock(store._poolMutex);
            if (!store._idle.empty()) {
                _connection = std::move(store._idle.back());
                store._idle.pop_back();
            }
        }
        if (!_connection) _connection = store.Open();
    }
    // Gives the connection back after a failed call too; the next Bind resets whatever statement
    // was left open.
    ~Lease() {
        std::lock_guard lock(_store._poolMutex);
        _store._idle.push_back(std::move(_connection));
    }
    Connection* operator->() { return _connection.get(); }
    Connection& operator*() { return *_connection; }

private:
    SqliteScoreStore& _store;
    std::unique_ptr<Connection> _connection;
};

namespace {

// (score, reached) of a player in a period.
std::optional<std::pair<std::int64_t, std::int64_t>> StoredScore(SqliteScoreStore::Connection& db,
                                                                 const std::string& board, const PeriodKey& period,
                                                                 const std::string& playerId) {
    auto* stored = db.Bind(kGetScore, board, period, playerId);
    std::optional<std::pair<std::int64_t, std::int64_t>> result;
    if (db.Step(stored)) result.emplace(sqlite3_column_int64(stored, 0), sqlite3_column_int64(stored, 1));
    sqlite3_reset(stored);
    return result;
}

// First column of the first row, or 0 when there is no row.
std::int64_t Single(SqliteScoreStore::Connection& db, sqlite3_stmt* statement) {
    std::int64_t value = db.Step(statement) ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_reset(statement);
    return value;
}

// Players with a higher score, plus those who reached the same score first, plus one.
std::int64_t RankOf(SqliteScoreStore::Connection& db, const std::string& board, const PeriodKey& period,
                    const std::string& playerId, std::int64_t score, std::int64_t reached) {
    // With two players at 900 and three at 500, the second to reach 500 has 2 above and 1 tied
    // before, so 2 + 1 + 1 gives rank 4.
    return Single(db, db.Bind(kPlayersAbove, board, period, score)) +
           Single(db, db.Bind(kTiesBefore, board, period, score, reached, playerId)) + 1;
}

// Inside a transaction: the higher of the stored and the new score, with the counts moved.
void KeepBest(SqliteScoreStore::Connection& db, const std::string& board, const PeriodKey& period,
              const std::string& playerId, std::int64_t score, std::int64_t reached) {
    if (auto stored = StoredScore(db, board, period, playerId)) {
        // An equal score stops here as well, so the player keeps the earlier reached time and the
        // place among ties.
        if (score <= stored->first) return;
        db.Step(db.Bind(kRaiseScore, board, period, playerId, score, reached));
        // Going from 500 to 700 takes one player off 500, deletes that count if nobody is left,
        // and adds one at 700 below. The row and its counts must move in the same transaction, or
        // later ranks would be off.
        db.Step(db.Bind(kCountDown, board, period, stored->first));
        db.Step(db.Bind(kDropEmptyCount, board, period, stored->first));
    } else {
        db.Step(db.Bind(kInsertScore, board, period, playerId, score, reached));
    }
    db.Step(db.Bind(kCountUp, board, period, score));
}

}  // namespace

// Opens the first connection at once, so a bad path or a failing schema shows up at construction
// and not at the first request.
SqliteScoreStore::SqliteScoreStore(std::string path) : _path(std::move(path)) { _idle.push_back(Open()); }

SqliteScoreStore::~SqliteScoreStore() = default;

std::unique_ptr<SqliteScoreStore::Connection> SqliteScoreStore::Open() {
    return std::make_unique<Connection>(_path);
}

DeviceAccount SqliteScoreStore::Register(const std::string& device, const std::string& secretDigest,
                                         const std::string& newPlayerId) {
    Lease db(*this);
    // A device that is already known leaves the table as it was and reports 0 changes. The unique
    // device column decides between two racing first registrations, and both then read the same
    // row.
    db->Step(db->Bind(kInsertPlayer, newPlayerId, device, secretDigest));
    bool created = db->Changes() > 0;
    auto* found = db->Bind(kFindDevice, device);
    if (!db->Step(found)) throw StoreError("a registered device is missing");
    DeviceAccount account{Text(found, 0), Text(found, 1), created};
    sqlite3_reset(found);
    return account;
}

bool SqliteScoreStore::SetName(const std::string& playerId, const std::string& name) {
    Lease db(*this);
    // SQLite counts matched rows, so setting the same name again still answers true.
    db->Step(db->Bind(kSetName, playerId, name));
    return db->Changes() > 0;
}

std::string SqliteScoreStore::Name(const std::string& playerId) {
    Lease db(*this);
    auto* statement = db->Bind(kGetName, playerId);
    auto name = db->Step(statement) ? Text(statement, 0) : std::string();
    sqlite3_reset(statement);
    return name;
}

void SqliteScoreStore::Import(const std::string& board, const std::vector<PeriodKey>& periods,
                              const std::vector<ImportedScore>& scores) {
    Lease db(*this);
    // One transaction for the whole batch: any failure undoes all of it. A player listed twice
    // ends with the higher score, because each entry is compared with what the earlier ones
    // stored.
    db->Transaction([&] {
        for (const auto& imported : scores)
            for (const auto& period : periods)
                KeepBest(*db, board, period, imported.playerId, imported.score, imported.reachedAt);
    });
}

Standing SqliteScoreStore::Report(const std::string& board, const std::vector<PeriodKey>& periods,
                                  const std::string& playerId, std::int64_t score, std::int64_t reachedAt) {
    Lease db(*this);
    // The periods change together or not at all. `periods` must not be empty, since the standing
    // is read from the first one.
    db->Transaction([&] {
        for (const auto& period : periods) KeepBest(*db, board, period, playerId, score, reachedAt);
    });
    // Read back rather than taken from the arguments, because the stored best may be higher than
    // this report.
    auto stored = StoredScore(*db, board, periods.front(), playerId);
    if (!stored) throw StoreError("a reported score is missing");
    return {stored->first, RankOf(*db, board, periods.front(), playerId, stored->first, stored->second)};
}

RankingPage SqliteScoreStore::Page(const std::string& board, const PeriodKey& period, const std::string& playerId,
                                   std::int64_t from, int count) {
    Lease db(*this);
    RankingPage page;
    // The score where rank `from` lies, and how many players of that score rank before it.
    std::optional<std::int64_t> startScore;
    std::int64_t skip = 0, above = 0;
    // Walks the distinct scores from the top. With two players at 900 and three at 500, rank 4 is
    // not within the first 2, but 2 + 3 reaches it: the page starts at 500 and skips 4 - 1 - 2 = 1
    // player. The offset therefore steps over ties only, not over everyone ranked above.
    auto* counts = db->Bind(kCounts, board, period);
    while (db->Step(counts)) {
        std::int64_t players = sqlite3_column_int64(counts, 1);
        if (above + players >= from) {
            startScore = sqlite3_column_int64(counts, 0);
            skip = from - 1 - above;
            break;
        }
        above += players;
    }
    sqlite3_reset(counts);
    // Stays empty when `from` lies past the last player; the page then has no entries, but the
    // caller's own entry is still looked up.
    if (startScore) {
        // Asks for one row more than the page holds; that row is not returned and only shows that
        // more follow.
        auto* rows = db->Bind(kPageFrom, board, period, *startScore, static_cast<std::int64_t>(count) + 1, skip);
        while (db->Step(rows)) {
            if (static_cast<int>(page.entries.size()) == count) {
                page.more = true;
                break;
            }
            // Ranks follow from position: the first entry has rank `from`, the next `from` + 1.
            page.entries.push_back({Text(rows, 0), Text(rows, 1), sqlite3_column_int64(rows, 2),
                                    from + static_cast<std::int64_t>(page.entries.size())});
        }
        sqlite3_reset(rows);
    }
    if (auto own = StoredScore(*db, board, period, playerId)) {
        auto* name = db->Bind(kGetName, playerId);
        std::string ownName = db->Step(name) ? Text(name, 0) : std::string();
        sqlite3_reset(name);
        page.self = RankedEntry{playerId, ownName, own->first,
                                RankOf(*db, board, period, playerId, own->first, own->second)};
    }
    return page;
}

std::int64_t SqliteScoreStore::CountRequest(const std::string& playerId, std::int64_t window) {
    std::lock_guard lock(_countMutex);
    // Past 100,000 players, entries from earlier windows are dropped. Those of the current window
    // stay, so no player gets a fresh allowance from the cleanup.
    if (_counts.size() > 100'000) std::erase_if(_counts, [window](const auto& item) { return item.second.first < window; });
    auto& [countedWindow, count] = _counts[playerId];
    // A new window starts again at 0, so its first request answers 1.
    if (countedWindow != window) {
        countedWindow = window;
        count = 0;
    }
    return ++count;
}

// Runs a real lookup on a leased connection, so failing to open the file or to read it both answer
// false.
bool SqliteScoreStore::Healthy() {
    try {
        Lease db(*this);
        db->Step(db->Bind(kGetName, std::string()));
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace blocks::server
