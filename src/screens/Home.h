#pragma once
// The home screen: the four modes with their best scores, the daily challenge, the total
// score, and the buttons of the leaderboards, rate me, update and player name. Choosing a
// mode (or the daily, once the service has dealt its game) hides the screen and opens the
// game once it has hidden.
#include <array>
#include <optional>
#include <string>

#include "gui/BaseScene.h"
#include "puzzle/GameArgument.h"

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

class DailyEntry;

class Home : public gui::BaseScene {
public:
    static constexpr const char* kExitQuestion = "Do you really want to exit this game?";

    // Best scores of "classic", "border", "limit", "faster", in that order.
    std::array<platform::Text*, 4> txtModes{};
    platform::Text* txtTotalScore = nullptr;
    platform::Text* txtAppVersion = nullptr;
    platform::Text* txtUserName = nullptr;
    platform::SceneObject* goUpdateApp = nullptr;
    DailyEntry* daily = nullptr;

    void OnInject(const platform::Container& container) override;
    void OnShow(const base::Arguments& args) override;

    static std::string HightScoreText(int hightScore);
    void SetupHightScore(platform::Text& text, const std::string& modeId);
    void OnClickGotoGame(const std::string& modeId);
    // Today's daily game, dealt by the score service.
    void OpenDaily(const puzzle::IssuedSeed& issued);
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
    void HideThenOpenGame(bool tutorial, bool howToPlay, const std::string& modeId,
                          std::optional<puzzle::IssuedSeed> issued = {});

    leaderboard::LeaderBoardSubSystem* leaderBoardSubSystem = nullptr;
    retention::RateMeSystem* rateMeSystem = nullptr;
    retention::UpdateAppSubSystem* updateAppSubSystem = nullptr;
    platform::AppServices* _app = nullptr;
    bool isGotoGame = false;
};

}  // namespace blocks::screens
