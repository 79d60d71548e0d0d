// The documents that ship with the game read completely and agree with each other.
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "DataTestSupport.h"
#include "data/Data.h"
#include "data/MasterParser.h"
#include "log/Log.h"

namespace blocks::data {
namespace {

// Checks the two default JSON documents in the assets folder against what the data layer expects
// of them. Each test reads a document's raw text, compares its top-level keys with the known ones,
// then loads the same text through MasterParser and looks at the resulting records through Data. A
// file that cannot be opened comes back as empty text, so it shows up as a failure in the test
// that asked for it.
std::string ReadAsset(const char* name) {
    std::ifstream file(std::string(BLOCKS_ASSETS_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class ShippedDocumentsTest : public testing::RegistryTest {};

TEST_F(ShippedDocumentsTest, MasterDocumentHoldsEveryMasterKeyAndReadsWithoutErrors) {
    auto text = ReadAsset("DefaultMaster.json");
    auto document = json::ParseUntrusted(text);
    std::set<std::string> keys;
    // Compared as sets, the keys may stand in any order, but one too few or one too many fails.
    for (auto& [key, value] : document.items()) keys.insert(key);
    auto masters = Data::MasterKeys();
    EXPECT_EQ(keys, std::set<std::string>(masters.begin(), masters.end()));

    // The capture has to exist before the load, because unreadable entries are looked for in the
    // log.
    log::Capture capture;
    MasterParser::Parse(text).LoadMasterData();
    EXPECT_EQ(capture.Count("cannot be read"), 0u);

    // A vector keeps duplicates, so a placement listed twice fails as well as a missing or extra
    // one.
    std::vector<std::string> placements;
    for (auto& placement : Data::Alls<MasterPlacementAds>()) placements.push_back(placement.id);
    EXPECT_THAT(placements, ::testing::UnorderedElementsAre("play_block", "clean_line", "menu_resume", "menu_reset",
                                                            "menu_home", "finish_reset", "finish_home"));

    std::set<std::string> modeIds;
    for (auto& mode : Data::Alls<puzzle::MasterMode>()) modeIds.insert(mode.id);
    EXPECT_EQ(modeIds, (std::set<std::string>{"classic", "border", "limit", "faster", "daily"}));
    std::set<std::string> boardIds;
    for (auto& board : Data::Alls<MasterLeaderBoard>()) boardIds.insert(board.id);
    // One leaderboard per mode plus "total": five modes make six boards.
    auto expectedBoards = modeIds;
    expectedBoards.insert("total");
    EXPECT_EQ(boardIds, expectedBoards);

    // The start-up opens a first-open tutorial's game with the tutorial's id as its mode.
    for (auto& tutorial : Data::Alls<MasterTutorial>()) {
        EXPECT_TRUE(modeIds.count(tutorial.id)) << tutorial.id;
        for (auto& mode : tutorial.modes) EXPECT_TRUE(modeIds.count(mode)) << mode;
    }
    EXPECT_EQ(Data::Alls<MasterLocalNotification>().size(), 1u);
    EXPECT_EQ(Data::Get<MasterUpdateApp>()->latestVersion, "1.0.0") << "no newer version than the build";
}

TEST_F(ShippedDocumentsTest, UserDocumentHoldsEveryUserKeyWithTheStartingSwitches) {
    auto text = ReadAsset("DefaultUser.json");
    auto document = json::ParseUntrusted(text);
    std::set<std::string> keys;
    for (auto& [key, value] : document.items()) keys.insert(key);
    auto users = testing::kUserKeys;
    EXPECT_EQ(keys, std::set<std::string>(users.begin(), users.end()));

    // As with the master document, the log must be captured before the records are filled.
    log::Capture capture;
    MasterParser::Parse(text).InitUserData();
    EXPECT_EQ(capture.Count("cannot be read"), 0u);
    EXPECT_TRUE(Data::Get<UserSound>()->enableSFX);
    EXPECT_TRUE(Data::Get<UserSound>()->enableBGM);
    EXPECT_TRUE(Data::Get<UserBlocks>()->notificationEnable);
    EXPECT_EQ(Data::Get<UserBlocks>()->themeSelected, 0);
    EXPECT_FALSE(Data::Get<UserInit>()->isInited) << "the loader marks the first run done itself";
}

}  // namespace
}  // namespace blocks::data
