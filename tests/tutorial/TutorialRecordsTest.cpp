// Which tutorial covers a mode and when it counts as finished, on a registry in memory.
#include <gtest/gtest.h>

#include "data/Data.h"
#include "data/records/TutorialRecords.h"
#include "platform/storage/MemorySettingsStore.h"

namespace blocks::tutorial {
namespace {

using data::Data;
using data::MasterTutorial;
using data::UserTutorial;

// Tests the lookup from a mode to its tutorial and the finished mark kept for it. SetUp puts three
// tutorials into the static registry, backed by a store in memory, and the tests query them by
// mode id or read the stored text directly. The mode "limit" is listed under both "classic" and
// "shadow", so the order of the entries matters.
class TutorialRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data::UseStore(&store);
        Data::Clear();
        Data::Init();
        auto& tutorials = Data::Alls<MasterTutorial>();
        // Drops whatever Init left in the list, so lookups see just the three entries below.
        tutorials.clear();
        tutorials.push_back(Tutorial("classic", true, {"classic", "limit"}));
        tutorials.push_back(Tutorial("border", false, {"border"}));
        tutorials.push_back(Tutorial("shadow", false, {"limit"}));
    }
    // Detaches the static Data before the store member is destroyed.
    void TearDown() override { Data::UseStore(nullptr); }

    static MasterTutorial Tutorial(std::string id, bool firstOpenApp, std::vector<std::string> modes) {
        MasterTutorial tutorial;
        tutorial.SetId(std::move(id));
        tutorial.firstOpenApp = firstOpenApp;
        tutorial.modes = std::move(modes);
        return tutorial;
    }

    platform::MemorySettingsStore store;
};

TEST_F(TutorialRecordsTest, FindsTheFirstTutorialThatCoversTheMode) {
    // Guards the dereference on the next line; a null result ends the test here.
    ASSERT_NE(MasterTutorial::FindByModeId("limit"), nullptr);
    EXPECT_EQ(MasterTutorial::FindByModeId("limit")->Id(), "classic");
    EXPECT_EQ(MasterTutorial::FindByModeId("border")->Id(), "border");
    EXPECT_EQ(MasterTutorial::FindByModeId("faster"), nullptr);
    EXPECT_EQ(MasterTutorial::FindByModeId("Classic"), nullptr) << "mode ids compare exactly";
}

TEST_F(TutorialRecordsTest, AModeWithoutTutorialCountsAsFinished) {
    EXPECT_TRUE(UserTutorial::IsFinished("faster"));
    EXPECT_FALSE(UserTutorial::IsFinished("classic"));
}

TEST_F(TutorialRecordsTest, FinishMarksTheCoveringTutorialAndStoresIt) {
    // Finish takes a mode id: "limit" resolves to the "classic" tutorial, which is why asking
    // about "classic" then gives true.
    UserTutorial::Finish("limit");

    EXPECT_TRUE(UserTutorial::IsFinished("classic")) << "one record per tutorial id, shared by its modes";
    EXPECT_FALSE(UserTutorial::IsFinished("border"));
    auto stored = store.Stored().find("Blocks_UserTutorial");
    ASSERT_NE(stored, store.Stored().end());
    EXPECT_NE(stored->second.find("\"finished\":true"), std::string::npos) << stored->second;
}

TEST_F(TutorialRecordsTest, FinishOfAnUncoveredModeStoresNothing) {
    UserTutorial::Finish("faster");
    // "faster" already counts as finished without a record, so the store is checked instead of
    // IsFinished.
    EXPECT_EQ(store.Stored().count("Blocks_UserTutorial"), 0u);
}

}  // namespace
}  // namespace blocks::tutorial
