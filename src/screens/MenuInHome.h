#pragma once
// The home screen's settings dialog: the switches, the how-to-play replays of the tutorials,
// the statistics, rate me, the update button and the app's version. A replay hides this dialog and the home
// screen, then opens the tutorial game.
#include <string>

#include "gui/BaseDialog.h"

namespace blocks::platform {
class AppServices;
class SceneObject;
class Text;
}  // namespace blocks::platform
namespace blocks::retention {
class RateMeSystem;
class UpdateAppSubSystem;
}  // namespace blocks::retention

namespace blocks::screens {

class MenuInHome : public gui::BaseDialog {
public:
    platform::SceneObject* goUpdateApp = nullptr;
    platform::Text* txtAppVersion = nullptr;

    void OnInject(const platform::Container& container) override;
    void OnShow(const base::Arguments& args) override;
    void FinishHiding() override;
    void OnBackKey() override { Hide(); }

    void GotoTutorial(const std::string& modeId);
    void ShowStatistics();
    void ShowRateMeDialog();
    void OpenUpdateApp();

private:
    platform::AppServices* _app = nullptr;
    retention::RateMeSystem* rateMeSystem = nullptr;
    retention::UpdateAppSubSystem* updateAppSubSystem = nullptr;
    std::string _tutorialModeId;  // the replay to open once hidden; empty for none
};

// The dialog's look under "Home/MenuInHome".
void BuildMenuInHome(platform::SceneObject& root);

}  // namespace blocks::screens
