// What a session leaves in analytics.jsonl: every window shown (screens as the current screen,
// dialogs as "dialog_enter"), the theme switch and the game's start and end, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "AppFixture.h"
#include "data/json/Json.h"
#include "data/records/LoadingRecords.h"
#include "data/records/TutorialRecords.h"
#include "platform/ui/Text.h"
#include "screens/ConfirmDialog.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "screens/MenuInHome.h"

namespace blocks::boot {
namespace {

constexpr const char* kHomePath = "GUI/GroupScene/Home";
constexpr const char* kGamePath = "GUI/GroupScene/Game";
constexpr const char* kDialogs = "GUI/GroupDialog";

class AnalyticsFlowTest : public testing::AppTest {
protected:
    // Each line as "screen NAME" or "EVENT key=value ...", parameters in name order.
    std::vector<std::string> Logged() {
        std::vector<std::string> logged;
        // The file is read afresh on every call, so the result also holds lines from earlier
        // starts in the same folder.
        std::ifstream in(folder / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto entry = json::ParseUntrusted(line);
            // A screen entry has its own two fields and no event or parameters, so it is finished
            // here and skips the part below.
            if (entry.contains("screen")) {
                logged.push_back("screen " + entry["screen"].get<std::string>() + "/" + entry["class"].get<std::string>());
                continue;
            }
            std::string text = entry["event"].get<std::string>();
            for (const auto& [name, value] : entry["parameters"].items()) {
                // Strings are added without quotes and other values as their JSON text, which
                // gives id=classic and score=0.
                text += " " + name + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
            }
            logged.push_back(text);
        }
        return logged;
    }
};

TEST_F(AnalyticsFlowTest, ASessionLogsItsWindowsTheThemeAndTheGameInOrder) {
    ReturningPlayer();
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap(std::string(kHomePath) + "/NightShit");
    Tap(std::string(kHomePath) + "/Settings");
    ASSERT_NE(WaitShown<screens::MenuInHome>(), nullptr);
    Back();
    // The menu has to be gone before the next tap goes to a button on the home screen. Closing it
    // adds no line to the log.
    ASSERT_TRUE(WaitGone<screens::MenuInHome>());
    Tap(std::string(kHomePath) + "/Modes/Mode_classic");
    ASSERT_NE(WaitShown<screens::Game>(), nullptr);
    Tap(std::string(kGamePath) + "/Pause");
    ASSERT_NE(WaitShown<screens::MenuInGame>(), nullptr);
    Tap(std::string(kDialogs) + "/MenuInGame/Card/Home");
    ASSERT_NE(WaitShown<screens::ConfirmDialog>(), nullptr);
    // This button confirms leaving, which ends the game with the reason goto_home.
    Tap(std::string(kDialogs) + "/Confirm/Card/Button0");
    // Both windows can be up during the change, so seeing the home screen alone would not prove
    // that the game has closed.
    ASSERT_TRUE(StepUntil([this] { return Shown<screens::Home>() && !Shown<screens::Game>(); }));
    Frames(2);

    // The whole list is compared, so an extra, missing or misplaced entry fails the test. No piece
    // was placed, which is why the end reports zeros.
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "update_app classic=0 faster=0 limit=0 version=1.2.0",
                            "screen Home/Home",
                            "change_theme name=Night",
                            "dialog_enter name=MenuInHome",
                            "screen Game/Game",
                            "new_game id=classic",
                            "dialog_enter name=MenuInGame",
                            "dialog_enter name=ConfirmDialog",
                            "end_game block_played=0 id=classic number_cleanup=0 reason=goto_home score=0",
                            "screen Home/Home",
                        }));
}

// A player coming from the earliest version: its three high scores become the modes' bests
// that the home screen shows, are stored, and are reported once.
TEST_F(AnalyticsFlowTest, AnOlderVersionsHighScoresAreMigratedOnceAndShownAtHome) {
    ReturningPlayer();
    // Only two of the three old scores are present; the missing one is reported as faster=0.
    StoreBeforeStart("Blocks_UserBlocks", R"({"hightScoreClassic":500,"hightScoreTimeLimit":300})");
    // An old version below every migration step makes all of them run, from 1.2.0 to 2.3.0.
    StoreBeforeStart("Fundamental_UserProcessUpdateApp", R"({"lastVersion":"1.1.0"})");
    Start();
    screens::Home* home = WaitShown<screens::Home>();
    ASSERT_NE(home, nullptr);
    // The texts follow the order of the modes, with classic at index 0 and limit at index 2.
    EXPECT_EQ(home->txtModes[0]->text, "500");
    EXPECT_EQ(home->txtModes[2]->text, "300");
    EXPECT_EQ(StoredBlocks()->HightScore("classic"), 500);
    EXPECT_EQ(StoredBlocks()->HightScore("limit"), 300);
    EXPECT_EQ(StoredBlocks()->totalScore, 0) << "posting the bests again adds nothing to the total";
    auto migration = json::To<data::UserProcessUpdateApp>(StoredValue("Fundamental_UserProcessUpdateApp"));
    // The starting version stays as it was stored; the steps already done are kept in a separate
    // list.
    EXPECT_EQ(migration.lastVersion, "1.1.0");
    EXPECT_EQ(migration.alreadyUpdateVersion, (std::vector<std::string>{"1.2.0", "1.3.0", "2.0.0", "2.3.0"}));
    EXPECT_EQ(data::Data::Get<data::UserTutorial>("classic").finished, true);
    Stop();

    // The second start finds the migrated data in the same store. The log still holds the lines of
    // the first start, so a count of 1 shows that nothing was reported again.
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    auto logged = Logged();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "update_app classic=500 faster=0 limit=300 version=1.2.0"), 1);
}

}  // namespace
}  // namespace blocks::boot
