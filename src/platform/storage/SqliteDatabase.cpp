/*
 * Opens the settings database and decides what to do when that goes wrong. Open sends the file
 * through OpenWaitingForLocks, which repeats OpenChecked while another program holds a lock, and
 * then acts on the verdict. A usable file is wrapped as it is; a damaged one is renamed by
 * MoveAside and opening starts over under the freed name; otherwise an in-memory database takes
 * its place, filled by CopyReadable where the file can still be read. A failed OpenChecked can
 * leave a handle behind, so it is closed before the next attempt or the fallback.
 */
#include "platform/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <ctime>
#include <optional>
#include <thread>

#include "log/Log.h"

namespace blocks::platform {

namespace {

// What opening the file found out about it.
enum class Verdict {
    Usable,
    Damaged,      // not a database, or corruption reported: the only case that moves the file
    Busy,         // locked by another program: worth waiting for a little
    Unavailable,  // cannot be opened, read or written right now; the file is not touched
};

struct Check {
    Verdict verdict = Verdict::Usable;
    std::string reason;
};

Check Failure(sqlite3* handle, int code, const std::string& what) {
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff gives 5, SQLITE_BUSY. Without the mask such a code would end up as Unavailable and
    // the lock would not be waited for.
    int primary = code & 0xff;
    // SQLite leaves the handle null when it has no memory for it; then only the code itself can be
    // turned into text.
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    Verdict verdict = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged
                      : primary == SQLITE_BUSY || primary == SQLITE_LOCKED  ? Verdict::Busy
                                                                            : Verdict::Unavailable;
    return {verdict, what + ": " + message};
}

struct TextResult {
    int code = SQLITE_OK;  // SQLITE_ROW when `text` holds the first row's text
    std::string text;
};

TextResult FirstRowText(sqlite3* handle, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    TextResult result;
    result.code = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    if (result.code == SQLITE_OK) result.code = sqlite3_step(statement);
    if (result.code == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before the finalize below. A NULL
        // column leaves it empty.
        if (auto* value = sqlite3_column_text(statement, 0)) result.text = reinterpret_cast<const char*>(value);
    }
    sqlite3_finalize(statement);
    return result;
}

Check OpenChecked(const std::filesystem::path& path, sqlite3** handle) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (int code = sqlite3_open_v2(path.c_str(), handle, flags, nullptr); code != SQLITE_OK) {
        return Failure(*handle, code, "open failed");
    }
    sqlite3_extended_result_codes(*handle, 1);
    sqlite3_busy_timeout(*handle, 250);
    // SQLite reads the file lazily, so a file that is not a database usually passes the open and
    // is first noticed here.
    auto integrity = FirstRowText(*handle, "PRAGMA integrity_check");
    if (integrity.code != SQLITE_ROW) return Failure(*handle, integrity.code, "cannot read it");
    if (integrity.text != "ok") return {Verdict::Damaged, "integrity check failed: " + integrity.text};
    // A read-write open quietly becomes read-only when the file is write-protected, so success
    // above does not prove that saves can work.
    if (sqlite3_db_readonly(*handle, "main") == 1) return {Verdict::Unavailable, "it cannot be written"};
    auto journal = FirstRowText(*handle, "PRAGMA journal_mode=WAL");
    if (journal.code != SQLITE_ROW) return Failure(*handle, journal.code, "cannot use a write-ahead log");
    if (journal.text != "wal") return {Verdict::Unavailable, "cannot use a write-ahead log, the journal stays " + journal.text};
    // With a write-ahead log, FULL syncs the log at each commit; a lower level could lose the
    // latest commits in a power cut.
    if (int code = sqlite3_exec(*handle, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); code != SQLITE_OK) {
        return Failure(*handle, code, "cannot set full synchronous mode");
    }
    return {};
}

void Close(sqlite3*& handle) {
    sqlite3_close_v2(handle);
    handle = nullptr;
}

// Another program's lock usually goes away soon; anything else will not within a start.
Check OpenWaitingForLocks(const std::filesystem::path& path, sqlite3** handle, std::chrono::milliseconds lockWait) {
    auto deadline = std::chrono::steady_clock::now() + lockWait;
    // The deadline is looked at after an attempt, so even a lockWait of zero tries once, and the
    // last attempt may run past it. The warning is logged for the first busy attempt only.
    for (bool told = false;; told = true) {
        Check check = OpenChecked(path, handle);
        if (check.verdict != Verdict::Busy) return check;
        if (!told) {
            log::Warn("Settings database {} is locked by another program ({}); waiting up to {} ms for it",
                      path.string(), check.reason, lockWait.count());
        }
        if (std::chrono::steady_clock::now() >= deadline) return check;
        Close(*handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Renames the database and its journal files; returns where the database went.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, Ticks now) {
    auto target = DamagedCopyPath(path, now);
    for (int attempt = 1; std::filesystem::exists(target); ++attempt) {
        // The stamp has a resolution of one second, so a second copy within it gets "-1" appended,
        // the next "-2".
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
        // SQLite finds these files by the database name plus suffix, so they must follow the new
        // name. Left behind, they would lie beside the new database that takes over the old one.
        if (std::filesystem::exists(side, error)) std::filesystem::rename(side, target.string() + journal, error);
    }
    return target;
}

// Copies what a read-only look at the file finds into `memory`; false when it cannot be read.
bool CopyReadable(const std::filesystem::path& path, sqlite3* memory) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return false;
    sqlite3* file = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", file, "main")) {
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            // The finish call stands first so that it runs even after a failed step; the other way
            // round, && would skip it and the backup would not be released.
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
        }
    }
    sqlite3_close_v2(file);
    return copied;
}

}  // namespace

std::filesystem::path DamagedCopyPath(const std::filesystem::path& database, Ticks now) {
    std::time_t seconds = static_cast<std::time_t>((now - kUnixEpochTicks) / kTicksPerSecond);
    std::tm parts{};
    // localtime_r would apply the zone offset a second time.
    gmtime_r(&seconds, &parts);  // ticks are local time already
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    return database.string() + ".damaged-" + stamp;
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& dataDir, const WallClock& clock,
                                                     std::chrono::milliseconds lockWait) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    auto path = dataDir / kFileName;
    sqlite3* handle = nullptr;
    Check check = OpenWaitingForLocks(path, &handle, lockWait);
    if (check.verdict == Verdict::Damaged) {
        // The connection has to go before the rename, or it would keep working on a file whose
        // journals no longer match its name.
        Close(handle);
        if (auto kept = MoveAside(path, clock.Now())) {
            log::Error("Settings database {} is damaged ({}); kept it as {} and started a new one", path.string(),
                       check.reason, kept->string());
            // The old name is free now, so this creates an empty database. If the move failed, the
            // verdict stays Damaged and the fallback below is used.
            check = OpenWaitingForLocks(path, &handle, lockWait);
        }
    }
    if (check.verdict == Verdict::Usable) return std::shared_ptr<SqliteDatabase>(new SqliteDatabase(handle, path));

    Close(handle);
    sqlite3_open(":memory:", &handle);
    // A damaged file is not copied from, so the run then starts with empty settings.
    bool copied = check.verdict != Verdict::Damaged && CopyReadable(path, handle);
    log::Error("Settings database {} cannot be used right now ({}); the file is left as it is and the settings of "
               "this run are kept in memory only{}",
               path.string(), check.reason, copied ? ", starting from what the file holds" : "");
    return std::shared_ptr<SqliteDatabase>(new SqliteDatabase(handle, {}));
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(_handle); }

bool SqliteDatabase::Execute(const char* sql) {
    if (sqlite3_exec(_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    log::Error("Settings database: \"{}\" failed: {}", sql, LastError());
    return false;
}

std::string SqliteDatabase::LastError() const { return sqlite3_errmsg(_handle); }

}  // namespace blocks::platform
