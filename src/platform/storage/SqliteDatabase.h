#pragma once
// The settings database, <data-dir>/settings.db. Opening never fails: a file that does not
// open or fails its integrity check is moved aside under a time-stamped name (nothing is
// deleted) and a new database is started; when even that is impossible the run keeps its
// settings in memory.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/time/WallClock.h"

struct sqlite3;

namespace blocks::platform {

class SqliteDatabase {
public:
    static constexpr const char* kFileName = "settings.db";

    static std::shared_ptr<SqliteDatabase> Open(const std::filesystem::path& dataDir, const WallClock& clock);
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
