#pragma once
// The home screen: the four modes with their best scores, the total score, and the buttons
// of the leaderboards, rate me, update and player name. Choosing a mode hides the screen and
// opens the game once it has hidden.
#include <array>
#include <string>

#include "gui/BaseScene.h"

namespace blocks::platform {
class AppServices;
class SceneObject;
class Text;
}  // namespace blocks::platform

namespace blocks::leaderboard {
class LeaderBoardSubSystem;
}
namespace blocks::retention {
class RateMeSystem;
class UpdateAppSubSystem;
}  // namespace blocks::retention

namespace blocks::screens {

class Home : public gui::BaseScene {
public:
    static constexpr const char* kExitQuestion = "Do you really want to exit this game?";

    // Best scores of "classic", "border", "limit", "faster", in that order.
    std::array<platform::Text*, 4> txtModes{};
    platform::Text* txtTotalScore = nullptr;
    platform::Text* txtAppVersion = nullptr;
    platform::Text* txtUserName = nullptr;
    platform::SceneObject* goUpdateApp = nullptr;

    void OnInject(const platform::Container& container) override;
    void OnShow(const base::Arguments& args) override;

    static std::string HightScoreText(int hightScore);
    void SetupHightScore(platform::Text& text, const std::string& modeId);
    void OnClickGotoGame(const std::string& modeId);
    void GotoTutorial(const std::string& modeId);
    void OnOpenSetting();
    void OnOpenStatistics();
    void OpenLeaderBoardWithID(const std::string& id);
    void OnClickChangeName();
    void SetupName();
    void ShowRateMeDialog();
    void OpenUpdateApp();
    void OnBackKey() override;

    bool IsGotoGame() const { return isGotoGame; }

protected:
    void OnStart() override;

private:
    static platform::Routine StartRoutineOf(Home* self);
    void Fill();
    void HideThenOpenGame(bool tutorial, bool howToPlay, const std::string& modeId);

    leaderboard::LeaderBoardSubSystem* leaderBoardSubSystem = nullptr;
    retention::RateMeSystem* rateMeSystem = nullptr;
    retention::UpdateAppSubSystem* updateAppSubSystem = nullptr;
    platform::AppServices* _app = nullptr;
    bool isGotoGame = false;
};

}  // namespace blocks::screens
