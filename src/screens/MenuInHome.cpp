/*
 * Builds the home screen's settings card and answers its buttons. BuildMenuInHome lays out the
 * widgets, wires their clicks to the MenuInHome component on the root and hands it the two objects
 * OnShow refreshes, the update button and the version text. OnInject looks up the services, and
 * each later use checks its pointer first, so a missing service leaves its button without effect.
 * A tutorial replay takes two steps: GotoTutorial remembers the mode and starts hiding, and
 * FinishHiding opens the game.
 */
#include "screens/MenuInHome.h"

#include <utility>

#include "gui/GUI.h"
#include "gui/Transitions.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "puzzle/GameArgument.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/StatisticsDialog.h"
#include "screens/controls/CellMarksToggle.h"
#include "screens/controls/NotificationToggle.h"
#include "screens/controls/SoundSwitches.h"
#include "screens/controls/SceneObjectExt.h"
#include "retention/RateMeSystem.h"
#include "retention/UpdateAppSubSystem.h"
#include "gui/Theme.h"
#include "gui/Widgets.h"

namespace blocks::screens {

void MenuInHome::OnInject(const platform::Container& container) {
    BaseDialog::OnInject(container);
    _app = container.Find<platform::AppServices>();
    rateMeSystem = container.Find<retention::RateMeSystem>();
    updateAppSubSystem = container.Find<retention::UpdateAppSubSystem>();
}

void MenuInHome::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    // The update dialog is asked for on every show of this menu, for as long as the update system
    // says it is due.
    if (updateAppSubSystem && updateAppSubSystem->IsShowUpdateApp()) updateAppSubSystem->ShowDialogUpdateApp();
    if (goUpdateApp) {
        // Without an update system the button is hidden as well, the same as when no update is
        // needed.
        SceneObjectExt::SetActiveIfNot(*goUpdateApp, updateAppSubSystem && updateAppSubSystem->IsNeedUpdate());
    }
    if (txtAppVersion && _app) txtAppVersion->text = "v" + _app->Version();
}

void MenuInHome::ShowStatistics() {
    if (_gui) _gui->Show<StatisticsDialog>();
}

void MenuInHome::ShowRateMeDialog() {
    if (rateMeSystem) rateMeSystem->ShowRateMeDialog();
}

void MenuInHome::OpenUpdateApp() {
    if (updateAppSubSystem && updateAppSubSystem->IsNeedUpdate()) updateAppSubSystem->OpenUpdateApp();
}

// A non-empty _tutorialModeId means a replay is already on its way, so a second tap, on the same
// or the other replay button, is ignored and the first choice stands.
void MenuInHome::GotoTutorial(const std::string& modeId) {
    if (!_tutorialModeId.empty()) return;
    // Stored before Hide, because FinishHiding reads it to tell a replay from an ordinary close.
    _tutorialModeId = modeId;
    Hide();
    if (_gui) _gui->Hide<Home>();
}

// Runs for every close of the dialog; only one started by GotoTutorial carries a mode id and goes
// on to open the game.
void MenuInHome::FinishHiding() {
    BaseDialog::FinishHiding();
    // Taking the id and clearing it in one step lets GotoTutorial accept a tap again next time and
    // keeps a later plain close from reopening the tutorial.
    auto modeId = std::exchange(_tutorialModeId, {});
    if (modeId.empty() || !_gui) return;
    puzzle::GameArgument argument;
    argument.modeId = modeId;
    argument.tutorial = true;
    argument.howToPlay = true;
    _gui->Show<Game>(argument);
}

namespace {

using platform::SceneObject;
using platform::Vec2;
namespace w = gui::widgets;
namespace theme = gui::theme;

constexpr w::ButtonStyle kReplayButton{theme::kPrimary, theme::kTextOnButton, 28, 24};
constexpr w::ButtonStyle kCloseButton{theme::kSecondary, theme::kTextOnButton, 28, 24};
constexpr w::ButtonStyle kSmallButton{theme::kRoundButton, theme::kText, 24, 20};

struct Replay {
    const char* name;
    const char* caption;
    const char* modeId;
};
// One replay per tutorial: the rows and columns of the full board, the rings of the border board.
constexpr Replay kReplays[] = {{"HowToPlayClassic", "How to play: Classic", "classic"},
                               {"HowToPlayBorder", "How to play: Border", "border"}};

}  // namespace

void BuildMenuInHome(SceneObject& root) {
    SceneObject& card = w::DialogCard(root, {440, 680});
    auto& menu = root.AddComponent<MenuInHome>();
    w::Label(card, "Title", "Settings", {0, 285}, {260, 60}, 46, theme::kText).minFontSize = 28;  // clear of the theme button
    w::ThemeButton(card, "NightShit", {174, 299}, 56, themes::ThemeEnum::Menu_NightShit);
    SceneObject& switches = w::SwitchRow(card, {0, 190});
    AddSoundSwitches(switches);
    AddNotificationSwitch(switches);
    AddCellMarksSwitch(switches);
    // y runs down the card as rows are added: the replays sit at 80 and -20, the links at -120 and
    // Close at -215. Another entry in kReplays pushes everything below it down by 100.
    float y = 80;
    for (const Replay& replay : kReplays) {
        // The click handler captures its own copy of the id, and the menu by reference, since the
        // handler outlives this loop.
        const std::string modeId = replay.modeId;
        w::MakeButton(card, replay.name, replay.caption, {0, y}, {340, 80}, kReplayButton)
            .onClick.Add([&menu, modeId] { menu.GotoTutorial(modeId); });
        y -= 100;
    }
    // Rate and update side by side; the row closes up while there is no update.
    SceneObject& links = w::Placed(card, "Links", {0, y}, {360, 70});
    // Three cells of 112 with two gaps of 12 fill the row's width of 360 exactly.
    links.AddComponent<platform::GridLayout>(3, Vec2{112, 70}, Vec2{12, 0});
    w::MakeButton(links, "Statistics", "Stats", {-124, 0}, {112, 70}, kSmallButton)
        .onClick.Add([&menu] { menu.ShowStatistics(); });
    w::MakeButton(links, "RateMe", "Rate us", {0, 0}, {112, 70}, kSmallButton)
        .onClick.Add([&menu] { menu.ShowRateMeDialog(); });
    platform::Button& update = w::MakeButton(links, "UpdateApp", "Update", {124, 0}, {112, 70}, kSmallButton);
    update.onClick.Add([&menu] { menu.OpenUpdateApp(); });
    // The badge sits inside the button's top right corner: its centre at 46 plus half its size, 9,
    // reaches 55 of the button's 56. It is no raycast target, so a tap on it still counts for the
    // button.
    w::Panel(update.Owner(), "NewVersion", {46, 26}, {18, 18}, theme::kDanger, 9).raycastTarget = false;
    menu.goUpdateApp = &update.Owner();
    y -= 95;
    w::MakeButton(card, "Close", "Close", {0, y}, {340, 80}, kCloseButton).onClick.Add([&menu] { menu.Hide(); });
    menu.txtAppVersion = &w::Label(card, "AppVersion", "", {0, -315}, {300, 24}, 18, theme::kTextSoft);
    gui::AddDialogTransitions(root);
}

}  // namespace blocks::screens
