// The authoring commands of the real binary: `blocks data export-master|export-user|clear-user`.
#include <gmock/gmock.h>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>

#include "data/json/Json.h"

namespace {

namespace fs = std::filesystem;
using blocks::json::Json;

// Reads the bytes unchanged. A missing file gives empty text, so it shows up as a parsing matter
// and not as an error of the stream.
Json ReadDocument(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return blocks::json::ParseUntrusted(std::string(std::istreambuf_iterator<char>(file), {}));
}

// Runs one statement and returns the first column of its first row. A statement without rows, such
// as INSERT, is still carried out by the single step and returns -1.
int Query(const fs::path& database, const std::string& sql) {
    sqlite3* handle = nullptr;
    sqlite3_open(database.c_str(), &handle);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr);
    int result = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return result;
}

class DataToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(assets);
        // The export commands write into the assets folder, so they work on this copy and leave
        // the shipped document alone.
        fs::copy_file(fs::path(BLOCKS_ASSETS_DIR) / "DefaultMaster.json", assets / "DefaultMaster.json");
    }
    void TearDown() override { fs::remove_all(root); }

    int Run(const std::string& command) {
        std::string line = std::string(BLOCKS_BINARY) + " data --log-level off --data-dir " + (root / "data").string() +
                           " --assets " + assets.string() + " " + command;
        // system returns a wait status; the macro takes the command's exit code out of it.
        return WEXITSTATUS(std::system(line.c_str()));
    }

    fs::path root = fs::temp_directory_path() / ("blocks-tool-" + std::to_string(::getpid()));
    // Built from root, so it must stay declared after it.
    fs::path assets = root / "assets";
};

TEST_F(DataToolTest, ExportMasterRewritesTheShippedDocumentWithTheSameRecords) {
    // Read before the command runs, because the export overwrites this same file.
    Json shipped = ReadDocument(assets / "DefaultMaster.json");
    ASSERT_EQ(Run("export-master"), 0);
    Json exported = ReadDocument(assets / "DefaultMaster.json");
    EXPECT_EQ(exported.size(), 10u);
    EXPECT_EQ(exported["Blocks_MasterMode"], shipped["Blocks_MasterMode"]);
    EXPECT_EQ(exported["MasterPlacementAds"], shipped["MasterPlacementAds"]);
    EXPECT_EQ(exported["Blocks_MasterRateMe"]["score"], shipped["Blocks_MasterRateMe"]["score"]);
}

TEST_F(DataToolTest, ExportUserWritesTheStoredRecordsAndClearUserEmptiesTheStore) {
    ASSERT_EQ(Run("clear-user"), 0);  // creates the database
    auto database = root / "data" / "settings.db";
    // The row holds one member of one key, which makes it easy to tell stored data from defaults
    // in the export.
    Query(database, R"(INSERT INTO settings VALUES('Blocks_UserBlocks', '{"totalScore":9}'))");

    ASSERT_EQ(Run("export-user"), 0);
    Json user = ReadDocument(assets / "DefaultUser.json");
    // All twelve user keys are exported although one is stored; the others come from the
    // registry's records.
    EXPECT_EQ(user.size(), 12u);
    EXPECT_EQ(user["Blocks_UserBlocks"]["totalScore"], 9);
    EXPECT_FALSE(user.contains("MasterAds"));

    // Still one row: exporting must not write the other eleven keys back to the store.
    EXPECT_EQ(Query(database, "SELECT count(*) FROM settings"), 1);
    ASSERT_EQ(Run("clear-user"), 0);
    EXPECT_EQ(Query(database, "SELECT count(*) FROM settings"), 0);
}


// The options of `data` may come before the word `data`, between it and the operation, or after.
TEST_F(DataToolTest, OptionsAreTakenBeforeAndAfterTheOperation) {
    const std::string data = (root / "data").string();
    const std::string folders = " --data-dir " + data + " --assets " + assets.string();
    for (const std::string& line : {"--log-level off" + folders + " data export-master",
                                    "data --log-level off export-master" + folders,
                                    "data export-master --log-level off" + folders,
                                    "--data-dir " + data + " data --assets " + assets.string() + " export-master --log-level off"}) {
        // Without the removal, a run that exported nothing would pass on the file left by the
        // previous one.
        fs::remove(assets / "DefaultMaster.json");
        ASSERT_EQ(WEXITSTATUS(std::system((std::string(BLOCKS_BINARY) + " " + line).c_str())), 0) << line;
        EXPECT_EQ(ReadDocument(assets / "DefaultMaster.json").size(), 10u) << line;
    }
    auto database = root / "data" / "settings.db";
    // Query creates no table, so this insert relies on the database that the runs above set up in
    // the data folder.
    Query(database, R"(INSERT INTO settings VALUES('Blocks_UserBlocks', '{"totalScore":9}'))");
    ASSERT_EQ(WEXITSTATUS(std::system((std::string(BLOCKS_BINARY) + " data clear-user --log-level off --data-dir " + data).c_str())), 0);
    EXPECT_EQ(Query(database, "SELECT count(*) FROM settings"), 0);
}

}  // namespace
