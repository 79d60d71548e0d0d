// Whole starts of the data store on a real settings database in a fresh data folder.
#include "data/DataRuntime.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <fstream>

#include "data/Data.h"
#include "data/MasterParser.h"
#include "log/Log.h"

namespace blocks::data {
namespace {

namespace fs = std::filesystem;

// Reads the table through a separate read-only connection, so the tests see what is really in the
// file and not what the runtime holds in memory.
std::map<std::string, std::string> SettingsRows(const fs::path& database) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(database.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::map<std::string, std::string> rows;
    sqlite3_prepare_v2(handle, "SELECT key, value FROM settings", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite keeps the column texts valid only until the next step, so key and value are
        // copied into the map here.
        rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return rows;
}

class DataRuntimeTest : public ::testing::Test {
protected:
    // Also clears what an aborted run with the same process id may have left, so the first Start
    // begins with no database.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // One start of the game, as far as the data store goes.
    std::unique_ptr<DataRuntime> Start(const std::string& remoteConfig = "") {
        CommonOptions options;
        options.remoteConfig = remoteConfig;
        // The folder is not cleared between calls, so a second Start in the same test finds the
        // rows of the first.
        options.dataDir = dir.string();
        options.assetsDir = BLOCKS_ASSETS_DIR;
        auto runtime = std::make_unique<DataRuntime>(options, clock);
        runtime->LoadToCompletion(std::chrono::seconds(5));
        return runtime;
    }

    // The process id keeps test processes running side by side out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("blocks-runtime-" + std::to_string(::getpid()));
    platform::ManualWallClock clock;
};

TEST_F(DataRuntimeTest, FirstStartStoresEveryUserKeyAndASecondStartKeepsThem) {
    {
        // The inner block destroys this runtime before the file is inspected and before the second
        // start opens it.
        auto runtime = Start();
        EXPECT_TRUE(runtime->Behaviour().IsUserLoaded());
        EXPECT_TRUE(runtime->Behaviour().IsLoaded());
        Data::Get<UserBlocks>()->totalScore = 512;
        Data::Save<UserBlocks>();
    }
    auto rows = SettingsRows(dir / "settings.db");
    // Twelve rows are the twelve user keys; the ten master keys are not stored, as the missing
    // mode row confirms.
    EXPECT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows["UserInit"], R"({"isInited":true})");
    EXPECT_EQ(rows.count("Blocks_MasterMode"), 0u);

    // Capturing starts after the first run, whose own reading of the user document would otherwise
    // show up here.
    log::Capture capture;
    auto runtime = Start();
    EXPECT_FALSE(capture.Contains("DefaultUser.json"));
    EXPECT_EQ(Data::Get<UserBlocks>()->totalScore, 512);
    EXPECT_EQ(Data::Alls<puzzle::MasterMode>().size(), 5u);
}

TEST_F(DataRuntimeTest, ARemoteModeValueReplacesTheShippedModesOfTheRun) {
    fs::create_directories(dir);
    // The value is itself JSON text inside a JSON string, hence the escaped quotes. The temporary
    // stream closes at the end of the statement, so the file is complete before Start reads it.
    std::ofstream(dir / "remote.json") << R"({"Blocks_MasterMode":"[{\"id\":\"classic\",\"Timer\":{\"enable\":true,\"sec\":45}}]"})";
    auto runtime = Start("file:" + (dir / "remote.json").string());
    ASSERT_TRUE(runtime->Behaviour().IsFetchCompleted());
    EXPECT_EQ(Data::Alls<puzzle::MasterMode>().size(), 1u);
    EXPECT_TRUE(Data::Get<puzzle::MasterMode>("classic").Timer.enable);
    EXPECT_EQ(Data::Get<puzzle::MasterMode>("classic").Timer.sec, 45);
}

struct Damage {
    const char* name;
    friend void PrintTo(const Damage& value, std::ostream* out) { *out << value.name; }
    // Content that overwrites the database; the truncated case is recognised by its name and
    // leaves this empty.
    std::string bytes;
};

class DamagedStartTest : public DataRuntimeTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStartTest, StartsFromTheDefaultsAndKeepsTheDamagedFile) {
    {
        auto runtime = Start();
        Data::Get<UserBlocks>()->totalScore = 77;
        Data::Save<UserBlocks>();
    }
    // A leftover write-ahead log could let SQLite bring back pages that the test is about to
    // destroy. Removing a file that does not exist is no error.
    fs::remove(dir / "settings.db-wal");
    fs::remove(dir / "settings.db-shm");
    if (std::string(GetParam().name) == "truncated") {
        // Cutting to 1000 bytes keeps the genuine SQLite header, unlike the other two cases, so
        // the damage lies behind a valid beginning.
        fs::resize_file(dir / "settings.db", 1000);
    } else {
        std::ofstream(dir / "settings.db", std::ios::binary | std::ios::trunc) << GetParam().bytes;
    }

    auto runtime = Start();
    EXPECT_TRUE(runtime->Behaviour().IsUserLoaded());
    EXPECT_TRUE(runtime->Behaviour().IsLoaded());
    // The first run saved 77, so 0 shows that nothing was taken from the damaged file.
    EXPECT_EQ(Data::Get<UserBlocks>()->totalScore, 0);
    EXPECT_EQ(SettingsRows(dir / "settings.db").size(), 12u) << "a new database with the first-run records";
    int kept = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        // Searching backwards from position 0 can match only at the start of the name, so this
        // adds 1 for each file with that prefix.
        kept += entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0;
    }
    EXPECT_EQ(kept, 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStartTest,
                         ::testing::Values(Damage{"garbage", "\x13\x37 this is no database at all"},
                                           Damage{"zero_filled", std::string(16384, '\0')},
                                           Damage{"truncated", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::data
