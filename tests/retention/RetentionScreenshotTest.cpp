// The retention dialogs and the menus with their switches, drawn by the software renderer in
// the running game. With BLOCKS_WRITE_SCREENSHOTS=1 the frames go to docs/screenshots/.
#include <cstdlib>
#include <fstream>

#include "../boot/AppFixture.h"
#include "data/records/UpdateAppRecords.h"
#include "data/json/Json.h"
#include "platform/app/App.h"
#include "puzzle/GameArgument.h"
#include "retention/EnjoyingDialog.h"
#include "retention/RateMeDialog.h"
#include "screens/ConfirmDialog.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "screens/MenuInHome.h"

namespace blocks::retention {
namespace {

using RetentionScreenshotTest = boot::testing::AppTest;

// Walks the running game through the update prompt, the home menu, the enjoying question, the rate
// dialog and the pause menu, and takes a snapshot of each once it is shown. The order in the first
// test matters: the prompt has to be dismissed before the menu is drawn, and the menu closed
// before the game-over dialog leads on to the two questions. The second test needs no remote
// values and reaches its menu through a classic game and the back key.
TEST_F(RetentionScreenshotTest, PromptsAndMenusAreDrawnInTheRunningGame) {
    auto update = json::Json{{"latestVersion", "1.1.0"}, {"forceDisplay", true}, {"title", "Update available"},
                             {"message", "A fresher Blocks is ready."}, {"url", "https://example.com/store"}};
    // The record goes in as a string inside the outer object, hence the two dumps. The stream
    // closes with the statement, so the file is complete before the app starts.
    std::ofstream(folder / "remote.json") << json::Dump(json::Json{{"MasterUpdateApp", json::Dump(update)}});
    remoteConfig = (folder / "remote.json").string();
    ReturningPlayer();
    Start(true);
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    ASSERT_TRUE(StepUntilFromWorker([] { return data::Data::Get<data::MasterUpdateApp>()->latestVersion == "1.1.0"; }));
    // Ten frames give the home screen time to prompt by itself; if it has not, opening the menu
    // brings the prompt up.
    Frames(10);
    if (!Shown<screens::ConfirmDialog>()) Tap("GUI/GroupScene/Home/Settings");  // the values came late
    ASSERT_NE(WaitShown<screens::ConfirmDialog>(), nullptr);
    Snapshot("update-prompt.png");
    Tap("GUI/GroupDialog/Confirm/Card/Button0");
    ASSERT_TRUE(WaitGone<screens::ConfirmDialog>());
    // The menu is already open if the prompt came through it, and needs a tap if the home screen
    // prompted.
    if (!Shown<screens::MenuInHome>()) Tap("GUI/GroupScene/Home/Settings");
    ASSERT_NE(WaitShown<screens::MenuInHome>(), nullptr);
    Snapshot("home-menu.png");
    Shown<screens::MenuInHome>()->Hide();
    ASSERT_TRUE(WaitGone<screens::MenuInHome>());

    puzzle::GameArgument argument;
    argument.modeId = "classic";
    // Stands in for a finished game with a score high enough that PlayAgain leads to the enjoying
    // question first.
    Gui().Show<screens::FinishGame>(nullptr, 420, std::optional<puzzle::GameArgument>(argument));
    ASSERT_NE(WaitShown<screens::FinishGame>(), nullptr);
    Tap("GUI/GroupDialog/FinishGame/Card/PlayAgain");
    ASSERT_NE(WaitShown<EnjoyingDialog>(), nullptr);
    Snapshot("enjoying.png");
    Tap("GUI/GroupDialog/Enjoying/Card/Yes");
    ASSERT_NE(WaitShown<RateMeDialog>(), nullptr);
    Snapshot("rate-me.png");
}

TEST_F(RetentionScreenshotTest, ThePauseMenuShowsItsSwitches) {
    ReturningPlayer();
    Start(true);
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Modes/Mode_classic");
    ASSERT_NE(WaitShown<screens::Game>(), nullptr);
    Frames(60);
    Back();
    ASSERT_NE(WaitShown<screens::MenuInGame>(), nullptr);
    // An EXPECT, so the picture is still taken when the switch is missing.
    EXPECT_NE(Find("GUI/GroupDialog/MenuInGame/Card/Switches/Notifications"), nullptr);
    Snapshot("pause-menu.png");
}

}  // namespace
}  // namespace blocks::retention
