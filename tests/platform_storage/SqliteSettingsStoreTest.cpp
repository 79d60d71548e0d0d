#include "platform/storage/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "log/Log.h"

namespace {

using blocks::platform::ManualWallClock;
using blocks::platform::SqliteDatabase;
using blocks::platform::SqliteSettingsStore;
namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() : _path(fs::temp_directory_path() / ("blocks-storage-" + std::to_string(::getpid()) + "-" + std::to_string(++_count))) {
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempDir() { fs::remove_all(_path); }
    const fs::path& Path() const { return _path; }

private:
    static inline int _count = 0;
    fs::path _path;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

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
    EXPECT_EQ(Pragma(DatabasePath(), "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteSettingsStoreTest, DeleteAllEmptiesTheTable) {
    auto store = OpenStore();
    store->Write("UserInit", "{}");
    ASSERT_TRUE(store->Flush());
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_EQ(store->Read("UserInit", "none"), "none");
    EXPECT_EQ(OpenStore()->Read("UserInit", "none"), "none");
}

TEST_F(SqliteSettingsStoreTest, FailedCommitIsLoggedAndRetriedByTheNextFlush) {
    auto store = OpenStore();
    sqlite3* other = nullptr;
    sqlite3_open(DatabasePath().c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    blocks::log::Capture capture;
    store->Write("Blocks_UserBlocks", R"({"totalScore":1})");
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(capture.Contains("writing 1 values failed"));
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

const Damage kDamages[] = {
    {"garbage", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(5000, '\x5a') << "not sqlite"; }},
    {"zero_filled", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(8192, '\0'); }},
    {"truncated", [](const fs::path& p) {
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
    EXPECT_TRUE(database->Path().empty());
    EXPECT_TRUE(capture.Contains("kept in memory only"));
    SqliteSettingsStore store(database);
    store.Write("UserInit", "{}");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Read("UserInit"), "{}");
}

}  // namespace
