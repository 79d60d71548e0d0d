/*
 * Runs the settings store against real files in a temporary folder and proves what reached the
 * disk by opening them again, since a store also answers from values not yet flushed. Other tests
 * hand SqliteDatabase::Open a file in trouble. A damaged file is kept under another name and a new
 * one started; a healthy file that cannot be used now stays untouched while the run works in
 * memory, which an empty Path() shows; a wrong settings table is set aside within the file. Log
 * captures are made before the open they watch.
 */
#include "platform/storage/SqliteSettingsStore.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <thread>

#include "FaultyVfs.h"
#include "TempDir.h"
#include "log/Log.h"

namespace {

using blocks::platform::ManualWallClock;
using blocks::platform::SqliteDatabase;
using blocks::platform::SqliteSettingsStore;
namespace fs = std::filesystem;

using blocks::testing::TempDir;

// Reads past SQLite, so a fault set in FaultyVfs does not touch it. A file that cannot be opened
// gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Asks over a connection of its own, so it sees only what is committed. Returns the first column
// of the first row, or an empty string when the statement does not prepare or yields no row; that
// column must not be NULL.
std::string Pragma(const fs::path& database, const char* sql) {
    sqlite3* handle = nullptr;
    sqlite3_open(database.c_str(), &handle);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    std::string text;
    if (sqlite3_step(statement) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return text;
}

class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteSettingsStore> OpenStore() {
        return std::make_unique<SqliteSettingsStore>(SqliteDatabase::Open(dir.Path(), clock));
    }
    fs::path DatabasePath() const { return dir.Path() / SqliteDatabase::kFileName; }

    TempDir dir;
    // A fixed time, 1,700,000,000 seconds after the Unix epoch, from which the time stamp in a
    // damaged copy's name follows.
    ManualWallClock clock{blocks::platform::kUnixEpochTicks + 1'700'000'000LL * blocks::platform::kTicksPerSecond};
};

TEST_F(SqliteSettingsStoreTest, FlushedValuesSurviveReopeningAndStagedOnesAreReadableAtOnce) {
    {
        auto store = OpenStore();
        EXPECT_EQ(store->Read("Blocks_UserBlocks", "fallback"), "fallback");
        store->Write("Blocks_UserBlocks", R"({"totalScore":12})");
        store->Write("UserInit", R"({"isInited":true})");
        EXPECT_EQ(store->Read("UserInit"), R"({"isInited":true})");
        ASSERT_TRUE(store->Flush());
        store->Write("UserGDPR", "{}");  // never flushed: must not reach the file
    }
    auto store = OpenStore();
    EXPECT_EQ(store->Read("Blocks_UserBlocks"), R"({"totalScore":12})");
    EXPECT_EQ(store->Read("UserInit"), R"({"isInited":true})");
    EXPECT_EQ(store->Read("UserGDPR", "none"), "none");
    // WAL mode is recorded in the database file, so a fresh connection reports it too.
    EXPECT_EQ(Pragma(DatabasePath(), "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteSettingsStoreTest, DeleteAllEmptiesTheTable) {
    auto store = OpenStore();
    store->Write("UserInit", "{}");
    ASSERT_TRUE(store->Flush());
    // No Flush follows: the second store, opened while the first still lives, must find the row
    // gone already.
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_EQ(store->Read("UserInit", "none"), "none");
    EXPECT_EQ(OpenStore()->Read("UserInit", "none"), "none");
}

TEST_F(SqliteSettingsStoreTest, FailedCommitIsLoggedAndRetriedByTheNextFlush) {
    auto store = OpenStore();
    sqlite3* other = nullptr;
    sqlite3_open(DatabasePath().c_str(), &other);
    // Holds the write lock from a second connection, so the store's commit cannot get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    blocks::log::Capture capture;
    store->Write("Blocks_UserBlocks", R"({"totalScore":1})");
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(capture.Contains("writing 1 values failed"));
    // The failed value is still staged, which lets the flush below write it along with UserInit.
    EXPECT_EQ(store->Read("Blocks_UserBlocks"), R"({"totalScore":1})");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->Write("UserInit", R"({"isInited":true})");
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->Read("Blocks_UserBlocks"), R"({"totalScore":1})");
    EXPECT_EQ(reopened->Read("UserInit"), R"({"isInited":true})");
}

struct Damage {
    const char* name;
    friend void PrintTo(const Damage& value, std::ostream* out) { *out << value.name; }
    std::function<void(const fs::path&)> apply;
};

void FillWithRows(const fs::path& database) {
    sqlite3* handle = nullptr;
    sqlite3_open(database.c_str(), &handle);
    sqlite3_exec(handle, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL); BEGIN;", nullptr, nullptr, nullptr);
    for (int i = 0; i < 2000; ++i) {
        std::string sql = "INSERT INTO settings VALUES('key" + std::to_string(i) + "', '" + std::string(100, 'x') + "')";
        sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
}

// Garbage and zeros lack SQLite's header, and the last case writes only 15 bytes of the 16-byte
// header string, whose closing zero is missing.
const Damage kDamages[] = {
    {"garbage", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(5000, '\x5a') << "not sqlite"; }},
    {"zero_filled", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(8192, '\0'); }},
    {"truncated", [](const fs::path& p) {
         // The first half keeps a good header, but of a file holding 200,000 bytes of values many
         // pages are now gone.
         FillWithRows(p);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"header_only", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "SQLite format 3"; }},
};

class DamagedDatabaseTest : public SqliteSettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDatabaseTest, IsKeptUnderATimeStampedNameAndANewOneStarts) {
    GetParam().apply(DatabasePath());
    std::string damagedBytes = ReadBytes(DatabasePath());

    blocks::log::Capture capture;
    auto store = OpenStore();
    EXPECT_TRUE(capture.Contains("is damaged"));

    auto kept = blocks::platform::DamagedCopyPath(DatabasePath(), clock.Now());
    EXPECT_EQ(kept.filename().string(), "settings.db.damaged-20231114-221320");
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(ReadBytes(kept), damagedBytes);

    store->Write("UserInit", R"({"isInited":true})");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(OpenStore()->Read("UserInit"), R"({"isInited":true})");
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDatabaseTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteSettingsStoreTest, AFolderThatCannotHoldTheDatabaseFallsBackToMemory) {
    fs::path blocker = dir.Path() / "not-a-folder";
    std::ofstream(blocker) << "a file where the data folder should be";
    blocks::log::Capture capture;
    auto database = SqliteDatabase::Open(blocker, clock);
    // An empty path marks a database in memory; writes, flushes and reads work on it as usual.
    EXPECT_TRUE(database->Path().empty());
    EXPECT_TRUE(capture.Contains("kept in memory only"));
    SqliteSettingsStore store(database);
    store.Write("UserInit", "{}");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Read("UserInit"), "{}");
}

}  // namespace

// ---- a healthy file that cannot be used right now ------------------------------------------

class UnusableNowTest : public SqliteSettingsStoreTest {
protected:
    // A database a player has used: one stored setting, closed cleanly.
    void SetUp() override {
        // Goes through vfs, which is built before SetUp runs and has no fault set yet. The store
        // closes at the end of this function, so a test starts from a file that nothing holds
        // open.
        auto store = OpenStore();
        store->Write("Blocks_UserBlocks", R"({"totalScore":640})");
        ASSERT_TRUE(store->Flush());
    }

    std::shared_ptr<SqliteDatabase> OpenWithShortLockWait() {
        // Open waits this long for a lock; 50 ms keeps a test short where the lock outlasts it.
        return SqliteDatabase::Open(dir.Path(), clock, std::chrono::milliseconds(50));
    }
    bool AnyDamagedCopy() const {
        for (auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
        }
        return false;
    }

    // As the default layer it serves every connection a test opens, LockHolder's included. It must
    // outlive them, and does: the locals of a test body are gone before the fixture's members are
    // destroyed.
    blocks::testing::FaultyVfs vfs;
};

struct Fault {
    const char* name;
    friend void PrintTo(const Fault& value, std::ostream* out) { *out << value.name; }
    std::function<void(blocks::testing::FaultyVfs&)> apply;
    bool readable;  // the run still starts from what the file holds
};

class UnusableFileTest : public UnusableNowTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(UnusableFileTest, IsLeftAsItIsWhileTheRunKeepsItsSettingsInMemory) {
    std::string before = ReadBytes(DatabasePath());
    GetParam().apply(vfs);
    {
        blocks::log::Capture capture;
        auto database = OpenWithShortLockWait();
        EXPECT_TRUE(database->Path().empty());
        EXPECT_TRUE(capture.Contains("cannot be used right now")) << ::testing::PrintToString(capture.Lines());
        EXPECT_TRUE(capture.Contains("the file is left as it is"));
        SqliteSettingsStore store(database);
        // Only the read-only file can still be read, so its 640 is carried into memory; in the
        // other cases the run starts without a value.
        EXPECT_EQ(store.Read("Blocks_UserBlocks"), GetParam().readable ? R"({"totalScore":640})" : "");
        store.Write("Blocks_UserBlocks", R"({"totalScore":700})");
        EXPECT_TRUE(store.Flush()) << "saves of this run go to memory";
        EXPECT_EQ(store.Read("Blocks_UserBlocks"), R"({"totalScore":700})");
    }
    EXPECT_EQ(ReadBytes(DatabasePath()), before);
    EXPECT_FALSE(AnyDamagedCopy());

    // The 700 went to memory and ended with that run, so the file must still answer 640.
    vfs.Heal();
    auto store = OpenStore();
    EXPECT_EQ(store->Read("Blocks_UserBlocks"), R"({"totalScore":640})") << "the next start finds the player's data";
}

// Each fault strikes at another point: any read, opening the database file, opening its log or
// journal, and writing, which a read-only opening rules out.
const Fault kFaults[] = {
    {"io_error", [](auto& vfs) { vfs.readFault = SQLITE_IOERR_READ; }, false},
    {"cannot_open", [](auto& vfs) { vfs.openFault = SQLITE_CANTOPEN; }, false},
    {"journal_cannot_be_made", [](auto& vfs) { vfs.sideFault = SQLITE_CANTOPEN; }, false},
    {"another_users_file", [](auto& vfs) { vfs.readOnlyFile = true; }, true},
};

INSTANTIATE_TEST_SUITE_P(Faults, UnusableFileTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program that keeps the file to itself (an exclusive lock) for as long as it likes.
class LockHolder {
public:
    explicit LockHolder(const fs::path& database) {
        sqlite3_open(database.c_str(), &_handle);
        // In exclusive locking mode a lock outlives its COMMIT and lasts until the connection
        // closes. The insert makes the connection take it for writing, and needs the settings
        // table that SetUp left behind.
        sqlite3_exec(_handle, "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; "
                              "INSERT OR REPLACE INTO settings VALUES('held', '{}'); COMMIT;",
                     nullptr, nullptr, nullptr);
    }
    ~LockHolder() { Release(); }
    // May be called twice, as when the destructor follows an explicit call: closing a null handle
    // does nothing.
    void Release() {
        sqlite3_close(_handle);
        _handle = nullptr;
    }

private:
    sqlite3* _handle = nullptr;
};

TEST_F(UnusableNowTest, AFileLockedForLongIsLeftAsItIsWhileTheRunKeepsItsSettingsInMemory) {
    LockHolder other(DatabasePath());
    blocks::log::Capture capture;
    auto database = OpenWithShortLockWait();
    EXPECT_TRUE(database->Path().empty());
    EXPECT_TRUE(capture.Contains("is locked by another program"));
    EXPECT_TRUE(capture.Contains("cannot be used right now"));
    EXPECT_FALSE(AnyDamagedCopy());

    other.Release();
    EXPECT_EQ(OpenStore()->Read("Blocks_UserBlocks"), R"({"totalScore":640})");
}

TEST_F(UnusableNowTest, ALockThatIsSoonReleasedIsWaitedFor) {
    auto other = std::make_unique<LockHolder>(DatabasePath());
    blocks::log::Capture capture;
    // Waits for the log line rather than for a set time, so the lock is let go only after Open has
    // met it. Open must log while still waiting, or this would last until its five minutes are
    // over.
    std::thread releaser([&] {
        while (!capture.Contains("is locked by another program")) std::this_thread::yield();
        other->Release();
    });
    auto database = SqliteDatabase::Open(dir.Path(), clock, std::chrono::minutes(5));
    releaser.join();
    EXPECT_EQ(database->Path(), DatabasePath());
    EXPECT_EQ(SqliteSettingsStore(database).Read("Blocks_UserBlocks"), R"({"totalScore":640})");
}

// ---- a settings table that is not one, and a full disk --------------------------------------

struct Blocker {
    const char* name;
    friend void PrintTo(const Blocker& value, std::ostream* out) { *out << value.name; }
    const char* sql;
    const char* keptAs;  // where its rows stay, or nullptr when it has none
};

class BlockedTableTest : public SqliteSettingsStoreTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BlockedTableTest, IsSetAsideAndSavesWork) {
    sqlite3* handle = nullptr;
    sqlite3_open(DatabasePath().c_str(), &handle);
    // Runs before the store has ever opened the file, so the name settings is already taken when
    // it wants its table.
    ASSERT_EQ(sqlite3_exec(handle, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);

    {
        blocks::log::Capture capture;
        auto store = OpenStore();
        EXPECT_TRUE(capture.Contains("settings")) << GetParam().name;
        store->Write("UserInit", R"({"isInited":true})");
        EXPECT_TRUE(store->Flush());
    }
    EXPECT_EQ(OpenStore()->Read("UserInit"), R"({"isInited":true})");
    if (GetParam().keptAs) {
        // A table name cannot be bound as a parameter, hence the joined text. Each case puts in
        // exactly one row.
        EXPECT_EQ(Pragma(DatabasePath(), (std::string("SELECT count(*) FROM ") + GetParam().keptAs).c_str()), "1");
    }
}

// Tables, views and indexes share one set of names in SQLite, so each of these blocks a proper
// settings table. An INTEGER PRIMARY KEY takes no text such as UserInit, and without a primary key
// nothing stops the same key from appearing twice.
const Blocker kBlockers[] = {
    {"other_columns", "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('a', 'b')",
     "settings_damaged"},
    {"number_keys", "CREATE TABLE settings(key INTEGER PRIMARY KEY, value TEXT); INSERT INTO settings VALUES(1, 'b')",
     "settings_damaged"},
    {"no_primary_key", "CREATE TABLE settings(key TEXT, value TEXT); INSERT INTO settings VALUES('a', 'b')",
     "settings_damaged"},
    {"view", "CREATE TABLE other(a); INSERT INTO other VALUES(1); CREATE VIEW settings AS SELECT a AS key, a AS value FROM other",
     "other"},
    {"index", "CREATE TABLE other(a); INSERT INTO other VALUES(1); CREATE INDEX settings ON other(a)", "other"},
};

INSTANTIATE_TEST_SUITE_P(Blockers, BlockedTableTest, ::testing::ValuesIn(kBlockers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteSettingsStoreTest, SavesRecoverOnceTheFullDiskHasSpaceAgain) {
    // Made before the store, since a connection keeps the layer it was opened with, and so
    // destroyed after it.
    blocks::testing::FaultyVfs vfs;
    auto store = OpenStore();
    auto save = [&](int score) {
        store->Write("Blocks_UserBlocks", R"({"totalScore":)" + std::to_string(score) + R"(,"padding":")" +
                                              std::string(20000, 'p') + R"("})");
        return store->Flush();
    };
    // The disk fills up: first the log cannot be copied back into the database, so it grows
    // past its checkpoint size, then nothing can be written at all.
    vfs.mainWriteFault = SQLITE_FULL;
    // A commit writes to the log alone, so these saves succeed although the database file takes
    // nothing. At over 20,000 bytes each, 250 of them bring the log past 5,000,000 bytes.
    for (int score = 0; score < 250; ++score) ASSERT_TRUE(save(score));
    // Now the log cannot grow either, so each commit fails.
    vfs.writeFault = SQLITE_FULL;
    for (int score = 250; score < 260; ++score) EXPECT_FALSE(save(score));

    vfs.Heal();
    EXPECT_TRUE(save(1000));
    store.reset();
    auto reopened = OpenStore();
    // The comma after 1000 ends the number, so only the save made after Heal matches.
    EXPECT_THAT(reopened->Read("Blocks_UserBlocks"), ::testing::StartsWith(R"({"totalScore":1000,)"));
}
