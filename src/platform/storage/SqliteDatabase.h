#pragma once
// The settings database, <data-dir>/settings.db. Opening never fails. Only real damage (a
// file that is not a database, or an integrity check that reports corruption) moves the
// file aside under a time-stamped name, and a new database is started. A file that cannot
// be opened, read or locked right now is left exactly as it is: a lock is waited for
// briefly, then the run keeps its settings in memory, starting from what the file holds
// when it can still be read.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/time/WallClock.h"

struct sqlite3;

namespace blocks::platform {

class SqliteDatabase {
public:
    static constexpr const char* kFileName = "settings.db";
    static constexpr std::chrono::milliseconds kDefaultLockWait{2000};

    static std::shared_ptr<SqliteDatabase> Open(const std::filesystem::path& dataDir, const WallClock& clock,
                                                std::chrono::milliseconds lockWait = kDefaultLockWait);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* Handle() const { return _handle; }
    // Empty for the in-memory fallback.
    const std::filesystem::path& Path() const { return _path; }

    // Runs one statement without results; logs and returns false on failure.
    bool Execute(const char* sql);
    std::string LastError() const;

private:
    SqliteDatabase(sqlite3* handle, std::filesystem::path path) : _handle(handle), _path(std::move(path)) {}

    sqlite3* _handle;
    std::filesystem::path _path;
};

// "settings.db.damaged-20261222-192233": where a damaged database is kept.
std::filesystem::path DamagedCopyPath(const std::filesystem::path& database, Ticks now);

}  // namespace blocks::platform
