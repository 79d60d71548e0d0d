// The first window of a start: pending first-open tutorial, else saved game, else home.
#include "boot/FirstWindow.h"

#include "data/records/BlocksRecords.h"
#include "data/records/TutorialRecords.h"
#include "RegistryFixture.h"

namespace blocks::boot {
namespace {

using Kind = FirstWindow::Kind;

// The helpers below set up what the choice depends on, finished tutorials and a stored game, by
// writing straight into the live registry, so a test calls them before ChooseFirstWindow.
class FirstWindowTest : public testing::RegistryTest {
protected:
    void FinishTutorial(const std::string& id) { data::Data::Get<data::UserTutorial>(id).finished = true; }
    // Fills just the mode and the score, which the tests read back; the rest of the snapshot keeps
    // its defaults.
    void SaveGame(const std::string& mode, int score) {
        puzzle::LattisGame::RawData saved;
        saved.modeId = mode;
        saved.score = score;
        data::Data::Get<data::UserBlocks>()->backupGame = saved;
    }
    std::vector<data::MasterTutorial>& Tutorials() { return data::Data::Alls<data::MasterTutorial>(); }
};

TEST_F(FirstWindowTest, PendingFirstOpenTutorialWinsOverASavedGame) {
    SaveGame("border", 12);
    FirstWindow first = ChooseFirstWindow();
    EXPECT_EQ(first.kind, Kind::TutorialGame);
    EXPECT_EQ(first.argument.modeId, "classic");
    EXPECT_TRUE(first.argument.tutorial);
    EXPECT_FALSE(first.argument.howToPlay);
    EXPECT_FALSE(first.argument.backup);
    EXPECT_TRUE(data::Data::Get<data::UserBlocks>()->backupGame) << "the saved game stays stored";
}

TEST_F(FirstWindowTest, SavedGameOpensInItsModeWithTheSnapshot) {
    // Without this the classic tutorial is still pending and would win over the saved game.
    FinishTutorial("classic");
    SaveGame("border", 12);
    FirstWindow first = ChooseFirstWindow();
    EXPECT_EQ(first.kind, Kind::SavedGame);
    EXPECT_EQ(first.argument.modeId, "border");
    EXPECT_FALSE(first.argument.tutorial);
    ASSERT_TRUE(first.argument.backup);
    EXPECT_EQ(first.argument.backup->score, 12);
}

TEST_F(FirstWindowTest, HomeWhenNothingIsPending) {
    FinishTutorial("classic");
    EXPECT_EQ(ChooseFirstWindow().kind, Kind::Home);
}

TEST_F(FirstWindowTest, FirstListedOfTwoPendingTutorialsIsUsedAndOthersAreNotLookedUp) {
    Tutorials()[1].firstOpenApp = true;  // "border"
    // The list now starts border, classic. Both are flagged and unfinished, so the answer follows
    // list order.
    std::swap(Tutorials()[0], Tutorials()[1]);
    Tutorials().push_back({});
    Tutorials().back().id = "never";  // firstOpenApp false: skipped without a lookup
    EXPECT_EQ(FindFirstOpenTutorial(), "border");
    // A lookup by id would leave a user record behind, so the absence of one for "never" shows
    // that the flag alone ruled it out.
    auto& users = data::Data::Alls<data::UserTutorial>();
    EXPECT_TRUE(std::none_of(users.begin(), users.end(), [](auto& user) { return user.id == "never"; }));
}

}  // namespace
}  // namespace blocks::boot
