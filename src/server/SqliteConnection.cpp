/*
 * Opens the SQLite score file, prepares a fixed table of statements on it and wraps binding,
 * stepping and transactions, turning SQLite failures into StoreError. A connection in the First
 * role also creates the tables and fills the derived counts and buckets; another one needs those
 * tables to exist already, or its statements cannot be prepared. Callers pick a statement by its
 * enum value, bind it, step it and read columns. Each prepared statement is a single shared
 * object, so binding it again ends whatever its last use was still reading.
 */
#include "server/SqliteConnection.h"

#include <sqlite3.h>

namespace blocks::server {
namespace {

// Runs at each First open, so everything in it must do nothing when already there. The order of
// scores_by_rank is the ranking order: higher score, then earlier reached, then greater player_id.
// The page statement sorts by it and the ties statement compares by it, so the three must change
// together or ranks and pages disagree. The index issued_once is not unique, because a player may
// hold several games under one once_key.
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
CREATE TABLE IF NOT EXISTS score_counts(
  board TEXT NOT NULL,
  period TEXT NOT NULL,
  score INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY(board, period, score)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS score_buckets(
  board TEXT NOT NULL,
  period TEXT NOT NULL,
  level INTEGER NOT NULL,
  bucket INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY(board, period, level, bucket)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS issued_games(
  game_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL,
  board TEXT NOT NULL,
  seed INTEGER NOT NULL,
  issued INTEGER NOT NULL,
  once_key TEXT NOT NULL,
  ranked INTEGER NOT NULL,
  settled INTEGER NOT NULL DEFAULT 0,
  score INTEGER) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS issued_once ON issued_games(player_id, board, once_key);
CREATE TABLE IF NOT EXISTS verified_totals(
  player_id TEXT PRIMARY KEY,
  total INTEGER NOT NULL) WITHOUT ROWID;
)sql";

// 0: scores and counts; 1: the buckets are kept too.
constexpr int kSchemaVersion = 1;

// Another level would also need its own range and parameters in that statement.
static_assert(kBucketLevels == 4, "the rank statement sums one range per level");

// Indexed by Statement, so the order must match the enum exactly. Neighbouring literals without a
// comma between them form one entry, and a shortfall would leave null pointers at the end. The
// players above score 5000 are found in scores 5001 to 5055, level 1 buckets 79 to 127 (up to
// 8191), level 2 buckets 2 to 63 (up to 262143), level 3 buckets 1 to 63, and level 4 buckets
// above 0.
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
    "INSERT INTO score_buckets(board, period, level, bucket, players) VALUES(?1, ?2, ?3, ?4, 1) "
    "ON CONFLICT(board, period, level, bucket) DO UPDATE SET players = players + 1",
    "UPDATE score_buckets SET players = players - 1 WHERE board = ?1 AND period = ?2 AND level = ?3 AND bucket = ?4",
    "DELETE FROM score_buckets WHERE board = ?1 AND period = ?2 AND level = ?3 AND bucket = ?4 AND players <= 0",
    // Players above a score: the higher scores of its own 64, then the higher buckets of its
    // own parent at each level, then every higher bucket at the top.
    "SELECT (SELECT COALESCE(SUM(players), 0) FROM score_counts "
    "        WHERE board = ?1 AND period = ?2 AND score > ?3 AND score <= ?4)"
    " + (SELECT COALESCE(SUM(players), 0) FROM score_buckets "
    "    WHERE board = ?1 AND period = ?2 AND level = 1 AND bucket > ?5 AND bucket <= ?6)"
    " + (SELECT COALESCE(SUM(players), 0) FROM score_buckets "
    "    WHERE board = ?1 AND period = ?2 AND level = 2 AND bucket > ?7 AND bucket <= ?8)"
    " + (SELECT COALESCE(SUM(players), 0) FROM score_buckets "
    "    WHERE board = ?1 AND period = ?2 AND level = 3 AND bucket > ?9 AND bucket <= ?10)"
    " + (SELECT COALESCE(SUM(players), 0) FROM score_buckets "
    "    WHERE board = ?1 AND period = ?2 AND level = 4 AND bucket > ?11)",
    "SELECT COUNT(*) FROM scores WHERE board = ?1 AND period = ?2 AND score = ?3 AND "
    "(reached < ?4 OR (reached = ?4 AND player_id > ?5))",
    "SELECT score, players FROM score_counts WHERE board = ?1 AND period = ?2 AND score BETWEEN ?3 AND ?4 "
    "ORDER BY score DESC",
    "SELECT bucket, players FROM score_buckets WHERE board = ?1 AND period = ?2 AND level = ?3 "
    "AND bucket BETWEEN ?4 AND ?5 ORDER BY bucket DESC",
    "SELECT s.player_id, COALESCE(p.name, ''), s.score FROM scores s LEFT JOIN players p ON p.player_id = s.player_id "
    "WHERE s.board = ?1 AND s.period = ?2 AND s.score <= ?3 "
    "ORDER BY s.score DESC, s.reached ASC, s.player_id DESC LIMIT ?4 OFFSET ?5",
    "SELECT period FROM score_counts WHERE board = ?1 AND period > ?2 ORDER BY period LIMIT 1",
    "DELETE FROM scores WHERE board = ?1 AND period = ?2 AND player_id IN "
    "(SELECT player_id FROM scores WHERE board = ?1 AND period = ?2 LIMIT ?3)",
    "DELETE FROM score_counts WHERE board = ?1 AND period = ?2",
    "DELETE FROM score_buckets WHERE board = ?1 AND period = ?2",
    "INSERT INTO issued_games(game_id, player_id, board, seed, issued, once_key, ranked) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
    "SELECT 1 FROM issued_games WHERE player_id = ?1 AND board = ?2 AND once_key = ?3 LIMIT 1",
    "SELECT board, seed, issued, ranked, settled FROM issued_games WHERE game_id = ?1 AND player_id = ?2",
    "UPDATE issued_games SET settled = 1, score = ?3 WHERE game_id = ?1 AND player_id = ?2 AND settled = 0",
    "INSERT INTO verified_totals(player_id, total) VALUES(?1, ?2) "
    "ON CONFLICT(player_id) DO UPDATE SET total = total + ?2 RETURNING total",
    "BEGIN IMMEDIATE",
    "BEGIN DEFERRED",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT one_write",
    "RELEASE one_write",
    "ROLLBACK TO one_write",
};

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, Role role) {
    // NOMUTEX turns off SQLite's own locking of the connection, so only one thread may use it at a
    // time.
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("cannot open " + path + ": " + message);
    }
    try {
        // Waits up to 10 seconds for another connection's lock before failing. It is set first so
        // that the statements below wait too.
        sqlite3_busy_timeout(_db, 10'000);
        Execute("PRAGMA journal_mode=WAL");
        // In WAL mode, FULL syncs the log at each commit, so a committed write survives a power
        // loss.
        Execute("PRAGMA synchronous=FULL");
        // The tables must exist before the statements that name them are prepared.
        if (role == Role::First) Execute(kSchema);
        for (int i = 0; i < kStatementCount; ++i) {
            if (sqlite3_prepare_v3(_db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &_statements[i], nullptr) !=
                SQLITE_OK)
                throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(_db));
        }
        // Comes after the loop because Transaction itself runs the prepared begin and commit
        // statements.
        if (role == Role::First) Transaction([this] { Migrate(); });
    } catch (...) {
        // The destructor does not run when a constructor throws, so the cleanup is repeated here.
        // Statements not yet prepared are null, which sqlite3_finalize ignores, and they must go
        // before the close, which refuses while statements remain.
        for (auto* statement : _statements) sqlite3_finalize(statement);
        sqlite3_close(_db);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    for (auto* statement : _statements) sqlite3_finalize(statement);
    sqlite3_close(_db);
}

// Files from before the counts or the buckets were kept get them once, from the scores.
void SqliteConnection::Migrate() {
    auto query = [this](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot read the schema: ") + sqlite3_errmsg(_db));
        std::int64_t value = Single(statement);
        sqlite3_finalize(statement);
        return value;
    };
    // A file with no scores counts as kept, since there is nothing to count.
    bool countsKept = query("SELECT EXISTS(SELECT 1 FROM score_counts) OR NOT EXISTS(SELECT 1 FROM scores)") != 0;
    if (!countsKept)
        Execute("INSERT INTO score_counts(board, period, score, players) "
                "SELECT board, period, score, COUNT(*) FROM scores GROUP BY board, period, score");
    // A new file starts at user_version 0, so it passes through the fill below, which adds
    // nothing, and is then marked 1. Counts that were just rebuilt force new buckets whatever the
    // version says.
    if (countsKept && query("PRAGMA user_version") >= kSchemaVersion) return;
    // Leftover rows would collide with the primary key during the refill.
    Execute("DELETE FROM score_buckets");
    for (int level = 1; level <= kBucketLevels; ++level) {
        // Level 2 shifts by 12, so score 5000 falls in bucket 1, which spans 4096 to 8191.
        auto shift = std::to_string(kBucketBits * level);
        // Sums the counts rather than the scores, so score_counts must be complete by now.
        auto fill = "INSERT INTO score_buckets(board, period, level, bucket, players) SELECT board, period, " +
                    std::to_string(level) + ", score >> " + shift + ", SUM(players) FROM score_counts " +
                    "GROUP BY board, period, score >> " + shift;
        Execute(fill.c_str());
    }
    Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}

// A busy timeout or a broken constraint also ends up in the exception.
bool SqliteConnection::Step(sqlite3_stmt* statement) {
    int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw StoreError(std::string("store query failed: ") + sqlite3_errmsg(_db));
}

// No row, NULL and a stored 0 all come back as 0, so use it only where they mean the same.
std::int64_t SqliteConnection::Single(sqlite3_stmt* statement) {
    std::int64_t value = Step(statement) ? sqlite3_column_int64(statement, 0) : 0;
    // A statement left on a row would keep its read open.
    sqlite3_reset(statement);
    return value;
}

// Swallows its own failure so that a catch block can call it and still pass on the original
// exception.
void SqliteConnection::RollBack() {
    try {
        Run(kRollback);
    } catch (const StoreError&) {
        // Nothing was open, or SQLite rolled back already.
    }
}

// Rows changed by the latest insert, update or delete; read it before running another. Settling a
// game a second time matches no row and gives 0.
int SqliteConnection::Changes() const { return sqlite3_changes(_db); }

void SqliteConnection::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        // SQLite allocated the message, so it is copied first and then freed here.
        sqlite3_free(error);
        throw StoreError("cannot set up the store: " + message);
    }
}

// SQLite refuses new bindings on a statement that is still mid-run, hence the reset first.
// Clearing makes a parameter that is not bound again NULL instead of keeping its value from the
// last use.
sqlite3_stmt* SqliteConnection::Reset(Statement which) {
    auto* statement = _statements[which];
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return statement;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be gone by the time the
// statement is stepped.
void SqliteConnection::BindOne(sqlite3_stmt* statement, int index, const std::string& value) {
    sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void SqliteConnection::BindOne(sqlite3_stmt* statement, int index, std::int64_t value) {
    sqlite3_bind_int64(statement, index, value);
}

void SqliteConnection::BindOne(sqlite3_stmt* statement, int index, int value) {
    sqlite3_bind_int(statement, index, value);
}

// The text is fetched before its length because fetching may convert the value and change its
// size. SQLite's pointer lasts only until the next step or reset, so a copy is returned.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::int64_t ColumnInteger(sqlite3_stmt* statement, int column) { return sqlite3_column_int64(statement, column); }

// Ends a read that may have stopped before its last row; without it the read would stay open until
// the statement is bound again.
void Done(sqlite3_stmt* statement) { sqlite3_reset(statement); }

}  // namespace blocks::server
