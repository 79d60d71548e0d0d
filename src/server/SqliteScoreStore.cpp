#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <array>

namespace blocks::server {
namespace {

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
)sql";

// Every value a client sends is bound to one of these, never pasted into the text.
enum Statement {
    kInsertPlayer,
    kFindDevice,
    kSetName,
    kGetName,
    kUpsertScore,
    kGetScore,
    kRankOf,
    kPage,
    kBegin,
    kCommit,
    kRollback,
    kStatementCount
};

constexpr std::array<const char*, kStatementCount> kStatements = {
    "INSERT INTO players(player_id, device, secret_digest) VALUES(?1, ?2, ?3) ON CONFLICT(device) DO NOTHING",
    "SELECT player_id, secret_digest FROM players WHERE device = ?1",
    "UPDATE players SET name = ?2 WHERE player_id = ?1",
    "SELECT name FROM players WHERE player_id = ?1",
    "INSERT INTO scores(board, period, player_id, score, reached) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(board, period, player_id) DO UPDATE SET score = excluded.score, reached = excluded.reached "
    "WHERE excluded.score > scores.score",
    "SELECT score, reached FROM scores WHERE board = ?1 AND period = ?2 AND player_id = ?3",
    "SELECT COUNT(*) + 1 FROM scores WHERE board = ?1 AND period = ?2 AND "
    "(score > ?3 OR (score = ?3 AND (reached < ?4 OR (reached = ?4 AND player_id > ?5))))",
    "SELECT s.player_id, COALESCE(p.name, ''), s.score FROM scores s LEFT JOIN players p ON p.player_id = s.player_id "
    "WHERE s.board = ?1 AND s.period = ?2 ORDER BY s.score DESC, s.reached ASC, s.player_id DESC LIMIT ?3 OFFSET ?4",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

}  // namespace

class SqliteScoreStore::Connection {
public:
    explicit Connection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StoreError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(_db, 10'000);
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        Execute(kSchema);
        for (int i = 0; i < kStatementCount; ++i) {
            if (sqlite3_prepare_v3(_db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &_statements[i], nullptr) !=
                SQLITE_OK)
                throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(_db));
        }
    }
    ~Connection() {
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
            try {
                Run(kRollback);
            } catch (const StoreError&) {
            }
            throw;
        }
    }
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

std::string Text(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

// One connection taken from the pool for the length of a call.
class SqliteScoreStore::Lease {
public:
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
    ~Lease() {
        std::lock_guard lock(_store._poolMutex);
        _store._idle.push_back(std::move(_connection));
    }
    Connection* operator->() { return _connection.get(); }

private:
    SqliteScoreStore& _store;
    std::unique_ptr<Connection> _connection;
};

SqliteScoreStore::SqliteScoreStore(std::string path) : _path(std::move(path)) { _idle.push_back(Open()); }

SqliteScoreStore::~SqliteScoreStore() = default;

std::unique_ptr<SqliteScoreStore::Connection> SqliteScoreStore::Open() {
    return std::make_unique<Connection>(_path);
}

DeviceAccount SqliteScoreStore::Register(const std::string& device, const std::string& secretDigest,
                                         const std::string& newPlayerId) {
    Lease db(*this);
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
    db->Transaction([&] {
        for (const auto& imported : scores)
            for (const auto& period : periods)
                db->Step(db->Bind(kUpsertScore, board, period, imported.playerId, imported.score, imported.reachedAt));
    });
}

Standing SqliteScoreStore::Report(const std::string& board, const std::vector<PeriodKey>& periods,
                                  const std::string& playerId, std::int64_t score, std::int64_t reachedAt) {
    Lease db(*this);
    db->Transaction([&] {
        for (const auto& period : periods) db->Step(db->Bind(kUpsertScore, board, period, playerId, score, reachedAt));
    });
    auto* stored = db->Bind(kGetScore, board, periods.front(), playerId);
    if (!db->Step(stored)) throw StoreError("a reported score is missing");
    std::int64_t best = sqlite3_column_int64(stored, 0);
    std::int64_t reached = sqlite3_column_int64(stored, 1);
    sqlite3_reset(stored);
    auto* rank = db->Bind(kRankOf, board, periods.front(), best, reached, playerId);
    db->Step(rank);
    Standing standing{best, sqlite3_column_int64(rank, 0)};
    sqlite3_reset(rank);
    return standing;
}

RankingPage SqliteScoreStore::Page(const std::string& board, const PeriodKey& period, const std::string& playerId,
                                   std::int64_t from, int count) {
    Lease db(*this);
    RankingPage page;
    auto* rows = db->Bind(kPage, board, period, static_cast<std::int64_t>(count) + 1, from - 1);
    while (db->Step(rows)) {
        if (static_cast<int>(page.entries.size()) == count) {
            page.more = true;
            break;
        }
        page.entries.push_back({Text(rows, 0), Text(rows, 1), sqlite3_column_int64(rows, 2),
                                from + static_cast<std::int64_t>(page.entries.size())});
    }
    sqlite3_reset(rows);

    auto* own = db->Bind(kGetScore, board, period, playerId);
    if (db->Step(own)) {
        std::int64_t best = sqlite3_column_int64(own, 0);
        std::int64_t reached = sqlite3_column_int64(own, 1);
        sqlite3_reset(own);
        auto* rank = db->Bind(kRankOf, board, period, best, reached, playerId);
        db->Step(rank);
        std::int64_t position = sqlite3_column_int64(rank, 0);
        sqlite3_reset(rank);
        auto* name = db->Bind(kGetName, playerId);
        std::string ownName = db->Step(name) ? Text(name, 0) : std::string();
        sqlite3_reset(name);
        page.self = RankedEntry{playerId, ownName, best, position};
    } else {
        sqlite3_reset(own);
    }
    return page;
}

std::int64_t SqliteScoreStore::CountRequest(const std::string& playerId, std::int64_t window) {
    std::lock_guard lock(_countMutex);
    if (_counts.size() > 100'000) std::erase_if(_counts, [window](const auto& item) { return item.second.first < window; });
    auto& [countedWindow, count] = _counts[playerId];
    if (countedWindow != window) {
        countedWindow = window;
        count = 0;
    }
    return ++count;
}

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
