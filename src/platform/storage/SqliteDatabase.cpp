#include "platform/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <ctime>
#include <optional>

#include "log/Log.h"

namespace blocks::platform {

namespace {

// Empty when the text of the first result row could not be read.
std::string FirstRowText(sqlite3* handle, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        if (auto* value = sqlite3_column_text(statement, 0)) text = reinterpret_cast<const char*>(value);
    }
    sqlite3_finalize(statement);
    return text;
}

// The reason the database at `path` is unusable, or none when it opened cleanly.
std::optional<std::string> OpenChecked(const std::filesystem::path& path, sqlite3** handle) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path.c_str(), handle, flags, nullptr) != SQLITE_OK) {
        return std::string("open failed: ") + (*handle ? sqlite3_errmsg(*handle) : "out of memory");
    }
    sqlite3_busy_timeout(*handle, 250);
    std::string integrity = FirstRowText(*handle, "PRAGMA integrity_check");
    if (integrity != "ok") {
        return "integrity check failed: " + (integrity.empty() ? std::string(sqlite3_errmsg(*handle)) : integrity);
    }
    if (FirstRowText(*handle, "PRAGMA journal_mode=WAL") != "wal") {
        return std::string("cannot use a write-ahead log: ") + sqlite3_errmsg(*handle);
    }
    if (sqlite3_exec(*handle, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return std::string("cannot set full synchronous mode: ") + sqlite3_errmsg(*handle);
    }
    return std::nullopt;
}

void Close(sqlite3*& handle) {
    sqlite3_close_v2(handle);
    handle = nullptr;
}

// Renames the database and its journal files; returns where the database went.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, Ticks now) {
    auto target = DamagedCopyPath(path, now);
    for (int attempt = 1; std::filesystem::exists(target); ++attempt) {
        target = DamagedCopyPath(path, now).string() + "-" + std::to_string(attempt);
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        log::Error("Cannot move the damaged settings database {} aside: {}", path.string(), error.message());
        return std::nullopt;
    }
    for (const char* journal : {"-wal", "-shm"}) {
        std::filesystem::path side = path.string() + journal;
        if (std::filesystem::exists(side, error)) std::filesystem::rename(side, target.string() + journal, error);
    }
    return target;
}

}  // namespace

std::filesystem::path DamagedCopyPath(const std::filesystem::path& database, Ticks now) {
    std::time_t seconds = static_cast<std::time_t>((now - kUnixEpochTicks) / kTicksPerSecond);
    std::tm parts{};
    gmtime_r(&seconds, &parts);  // ticks are local time already
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    return database.string() + ".damaged-" + stamp;
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& dataDir, const WallClock& clock) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    auto path = dataDir / kFileName;
    sqlite3* handle = nullptr;
    auto problem = OpenChecked(path, &handle);
    if (problem && std::filesystem::exists(path, error)) {
        Close(handle);
        if (auto kept = MoveAside(path, clock.Now())) {
            log::Error("Settings database {} is damaged ({}); kept it as {} and started a new one", path.string(),
                       *problem, kept->string());
            problem = OpenChecked(path, &handle);
        }
    }
    if (problem) {
        Close(handle);
        log::Error("Settings database {} cannot be used ({}); settings of this run are kept in memory only",
                   path.string(), *problem);
        sqlite3_open(":memory:", &handle);
        return std::shared_ptr<SqliteDatabase>(new SqliteDatabase(handle, {}));
    }
    return std::shared_ptr<SqliteDatabase>(new SqliteDatabase(handle, path));
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(_handle); }

bool SqliteDatabase::Execute(const char* sql) {
    if (sqlite3_exec(_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    log::Error("Settings database: \"{}\" failed: {}", sql, LastError());
    return false;
}

std::string SqliteDatabase::LastError() const { return sqlite3_errmsg(_handle); }

}  // namespace blocks::platform
