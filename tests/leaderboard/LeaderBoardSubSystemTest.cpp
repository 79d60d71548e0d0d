// The minimal score submission: the total grows by each finished game and is stored at once.
#include <gtest/gtest.h>

#include <limits>

#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/storage/MemorySettingsStore.h"

namespace blocks::leaderboard {
namespace {

class LeaderBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::Data::UseStore(&store);
        data::Data::Clear();
        data::Data::Init();
    }
    void TearDown() override { data::Data::UseStore(nullptr); }

    data::UserBlocks& Blocks() { return *data::Data::Get<data::UserBlocks>(); }
    data::UserBlocks Stored() { return json::To<data::UserBlocks>(store.Stored().at("Blocks_UserBlocks")); }

    platform::MemorySettingsStore store;
    platform::Engine engine;
    LeaderBoardSubSystem& board = engine.Canvas().CreateChild("LeaderBoard").AddComponent<LeaderBoardSubSystem>();
};

TEST_F(LeaderBoardTest, SubmitScoreAddsToTheStoredTotalAndPostsModeThenTotal) {
    log::SetLevel("debug");
    log::Capture capture;
    Blocks().totalScore = 100;
    board.SubmitScore(42, "classic");
    EXPECT_EQ(Stored().totalScore, 142);
    auto lines = capture.Lines();
    ASSERT_EQ(capture.Count("Submit score"), 2u);
    EXPECT_TRUE(capture.Contains("Submit score 42 to leader board classic"));
    EXPECT_TRUE(capture.Contains("Submit score 142 to leader board total"));
}

TEST_F(LeaderBoardTest, TotalStopsAtTheLargestScoreInsteadOfWrapping) {
    Blocks().totalScore = std::numeric_limits<int>::max() - 5;
    board.IncreaseTotalScore(10);
    EXPECT_EQ(Stored().totalScore, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace blocks::leaderboard
