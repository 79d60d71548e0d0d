#include "screens/MenuInHome.h"

#include <utility>

#include "gui/GUI.h"
#include "gui/Transitions.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "puzzle/GameArgument.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "gui/Theme.h"
#include "gui/Widgets.h"

namespace blocks::screens {

void MenuInHome::OnInject(const platform::Container& container) {
    BaseDialog::OnInject(container);
    _app = container.Find<platform::AppServices>();
}

void MenuInHome::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    if (goUpdateApp) goUpdateApp->SetActive(false);  // no newer version is known
    if (txtAppVersion && _app) txtAppVersion->text = "v" + _app->Version();
}

void MenuInHome::GotoTutorial(const std::string& modeId) {
    if (!_tutorialModeId.empty()) return;
    _tutorialModeId = modeId;
    Hide();
    if (_gui) _gui->Hide<Home>();
}

void MenuInHome::FinishHiding() {
    BaseDialog::FinishHiding();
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
    SceneObject& card = w::DialogCard(root, {420, 460});
    auto& menu = root.AddComponent<MenuInHome>();
    w::Label(card, "Title", "Settings", {0, 170}, {360, 60}, 46, theme::kText);
    w::ThemeButton(card, "NightShit", {164, 184}, 56, themes::ThemeEnum::Menu_NightShit);
    float y = 70;
    for (const Replay& replay : kReplays) {
        const std::string modeId = replay.modeId;
        w::MakeButton(card, replay.name, replay.caption, {0, y}, {340, 80}, kReplayButton)
            .onClick.Add([&menu, modeId] { menu.GotoTutorial(modeId); });
        y -= 100;
    }
    w::MakeButton(card, "Close", "Close", {0, y}, {340, 80}, kCloseButton).onClick.Add([&menu] { menu.Hide(); });
    menu.txtAppVersion = &w::Label(card, "AppVersion", "", {0, -200}, {300, 24}, 18, theme::kTextSoft);
    gui::AddDialogTransitions(root);
}

}  // namespace blocks::screens
