// The confirm dialog and the best-score binding in the running application.
#include "../boot/AppFixture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "board_view/LattisView.h"
#include "screens/ConfirmDialog.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/HightScoreBinding.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"

#include <ostream>

namespace blocks::screens {
namespace {

// Tests dialogs inside the running application, started as for a returning player and brought to
// Home first. Dialogs are opened through the window manager or through the game screen, then
// driven by tapping scene paths such as this one. Showing and hiding take frames, so the tests
// wait for a window to come or go before they look further. The placement cases swap a dialog's ad
// hook for one that records, take one way out and compare what was asked.
constexpr const char* kConfirm = "GUI/GroupDialog/Confirm/Card/";

class DialogsTest : public boot::testing::AppTest {
protected:
    // The returning player is prepared before Start, so the application already finds that state
    // when it starts up.
    void SetUp() override {
        AppTest::SetUp();
        ReturningPlayer();
        Start();
        ASSERT_NE(WaitShown<Home>(), nullptr);
    }
    // Opens the dialog and waits for it. The tests check the result against null before using it.
    ConfirmDialog* Confirm(ConfirmArg arg) {
        Gui().Show<ConfirmDialog>(std::move(arg));
        return WaitShown<ConfirmDialog>();
    }
};

TEST_F(DialogsTest, OneButtonArgShowsOneButtonThatActsThenHides) {
    int clicks = 0;
    ConfirmDialog* dialog = Confirm(ConfirmArg::Build("Title", "Text", {ButtonArg::Build("Yes", true, [&] { ++clicks; })}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Title->text, "Title");
    EXPECT_TRUE(Find(std::string(kConfirm) + "Button0")->ActiveSelf());
    // The unused second button is still in the scene and only switched off, so Find returns it.
    EXPECT_FALSE(Find(std::string(kConfirm) + "Button1")->ActiveSelf());
    EXPECT_EQ(Find(std::string(kConfirm) + "Button0/Face/Label")->GetComponent<platform::Text>()->text, "Yes");
    Tap(std::string(kConfirm) + "Button0");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(WaitGone<ConfirmDialog>());
}

TEST_F(DialogsTest, ButtonWithoutActionOnlyClosesAndReopeningStacksNothing) {
    int clicks = 0;
    auto counting = ConfirmArg::Build("", "", {ButtonArg::Build("Count", false, [&] { ++clicks; })});
    ASSERT_NE(Confirm(counting), nullptr);
    Tap(std::string(kConfirm) + "Button0");
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(Shown<ConfirmDialog>(), nullptr) << "without IsHideClick the dialog stays";
    // The button was built with false as its hide flag, so the dialog has to be closed by hand
    // before it can be opened afresh.
    Shown<ConfirmDialog>()->Hide();
    ASSERT_TRUE(WaitGone<ConfirmDialog>());

    ASSERT_NE(Confirm(ConfirmArg::Build("", "", {ButtonArg::Build("Close", true, nullptr)})), nullptr);
    Tap(std::string(kConfirm) + "Button0");
    EXPECT_TRUE(WaitGone<ConfirmDialog>());
    // The same Button0 was tapped in both openings. A handler left over from the first would have
    // made this 2.
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogsTest, ANeverPlayedModeShowsDashesOnHomeAndZeroInABinding) {
    EXPECT_EQ(Shown<Home>()->txtModes[2]->text, "---");
    auto& label = engine->Canvas().CreateChild("Probe").AddComponent<platform::Text>();
    auto& binding = label.Owner().AddComponent<HightScoreBinding>(label);
    // Sets the text at once: no frame runs before the check.
    binding.SetModeId("limit");
    EXPECT_EQ(label.text, "0");
}

TEST_F(DialogsTest, BindingCountsUpWhenTheStoredBestRises) {
    auto& label = engine->Canvas().CreateChild("Probe").AddComponent<platform::Text>();
    auto& binding = label.Owner().AddComponent<HightScoreBinding>(label);
    binding.SetModeId("classic");
    // Lets the binding settle on the old best before it changes.
    Frames(2);
    // Written straight into the stored data. Nobody tells the binding, which notices the change by
    // polling.
    data::Data::Get<data::UserBlocks>()->SetHightScore("classic", 600);
    Frames(40);  // within the polling period the count-up has begun
    const int shown = std::stoi(label.text);
    EXPECT_GT(shown, 0);
    // Strictly between 0 and 600 after 40 frames proves a count-up and not a jump; 70 frames later
    // it has arrived.
    EXPECT_LT(shown, 600);
    Frames(70);
    EXPECT_EQ(label.text, "600");
    EXPECT_EQ(binding.hightScore, 600);
}

// Each way out of the pause menu and the game-over dialog first asks the ad policy for an
// interstitial at its own placement, and only at that one.
struct PlacementCase {
    const char* name;
    bool gameOver;        // the game-over dialog, otherwise the pause menu
    const char* button;   // tapped on the dialog's card; empty: the back key
    bool confirms;        // the choice asks first, and is confirmed
    const char* placement;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class DialogPlacements : public DialogsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(DialogPlacements, AskTheAdPolicyForTheirPlacement) {
    const PlacementCase& c = GetParam();
    Tap("GUI/GroupScene/Home/Modes/Mode_classic");
    Game* game = WaitShown<Game>();
    ASSERT_NE(game, nullptr);
    // The game screen can be showing before its game exists, and the game-over branch reads that
    // game's board.
    ASSERT_TRUE(StepUntil([game] { return game->_lattisView->Game() != nullptr; }));

    std::vector<std::string> asked;
    // Keeps a reference to the list above, which lives until the end of the test.
    InterstitialHook recording = [&asked](const std::string& placement) { asked.push_back(placement); };
    std::string card;
    if (c.gameOver) {
        // Opens the game-over dialog directly with the current board and a score of 0, so no game
        // has to be played out.
        game->OpenFinishGame(game->_lattisView->Game()->board.values, 0);
        FinishGame* finish = WaitShown<FinishGame>();
        ASSERT_NE(finish, nullptr);
        // The hook belongs to the dialog instance, so it can be replaced only once the dialog is
        // there, and must be before the tap.
        finish->ads = recording;
        card = "GUI/GroupDialog/FinishGame/Card/";
    } else {
        game->OnClickMenu();
        MenuInGame* menu = WaitShown<MenuInGame>();
        ASSERT_NE(menu, nullptr);
        menu->ads = recording;
        card = "GUI/GroupDialog/MenuInGame/Card/";
    }

    if (*c.button) {
        Tap(card + c.button);
    } else {
        Back();
    }
    if (c.confirms) {
        ASSERT_NE(WaitShown<ConfirmDialog>(), nullptr);
        // Restart and Home in the pause menu ask for confirmation first; opening that question
        // must not ask for an ad yet.
        EXPECT_TRUE(asked.empty()) << "nothing asked before the choice is confirmed";
        Tap(std::string(kConfirm) + "Button0");
    }
    // Waiting for the dialog to go lets requests made while it closes reach the list before it is
    // compared.
    ASSERT_TRUE(c.gameOver ? WaitGone<FinishGame>() : WaitGone<MenuInGame>());
    // Comparing the whole list catches a missing request, a second one and one for another
    // placement.
    EXPECT_EQ(asked, std::vector<std::string>{c.placement});
}

// The back key shares a placement with a button: with Resume in the pause menu, and with PlayAgain
// after a game over.
INSTANTIATE_TEST_SUITE_P(
    Choices, DialogPlacements,
    ::testing::Values(PlacementCase{"PauseResume", false, "Resume", false, "menu_resume"},
                      PlacementCase{"PauseBackKey", false, "", false, "menu_resume"},
                      PlacementCase{"PauseRestart", false, "Reset", true, "menu_reset"},
                      PlacementCase{"PauseHome", false, "Home", true, "menu_home"},
                      PlacementCase{"GameOverPlayAgain", true, "PlayAgain", false, "finish_reset"},
                      PlacementCase{"GameOverBackKey", true, "", false, "finish_reset"},
                      PlacementCase{"GameOverHome", true, "Home", false, "finish_home"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::screens
