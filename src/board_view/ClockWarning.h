#pragma once
// The countdown's last seconds: its bar turns the warning colour and the clock pulses once a
// second, in step with the time left, so it stands still while the game is paused.
#include "platform/core/Math.h"
#include "themes/ThemeListeners.h"

namespace blocks::platform {
class Image;
class SceneObject;
class Text;
}  // namespace blocks::platform

namespace blocks::board_view {

class LattisView;

class ClockWarning : public themes::ThemeFollower {
public:
    static constexpr float kWarnSeconds = 5;
    static constexpr float kPulse = 0.08f;  // how much larger the clock gets at the top of a pulse

    LattisView* gameView = nullptr;
    platform::Image* fill = nullptr;
    platform::Image* back = nullptr;  // the bar's track: nearly all of it shows at the end
    platform::Text* label = nullptr;
    platform::SceneObject* pulsing = nullptr;
    // Themed elements: the bar's, its track's and the clock's usual colours and their warning colours.
    themes::ThemeEnum normalFill = themes::ThemeEnum::Timer_Fill;
    themes::ThemeEnum normalLabel = themes::ThemeEnum::Text;
    themes::ThemeEnum normalBack = themes::ThemeEnum::Timer_Back;
    themes::ThemeEnum warningColor = themes::ThemeEnum::Timer_Warning;
    themes::ThemeEnum warningBack = themes::ThemeEnum::Timer_Warning_Back;

    bool Warning() const { return _warning; }

    // A switch of theme while warning keeps the bar and clock in the new warning colour.
    void OnChangeTheme(const themes::ThemeAsset& asset) override { _theme = &asset; }
    void OnForceChange(const themes::ThemeAsset& asset) override { _theme = &asset; }

protected:
    void OnUpdate(const platform::FrameTime& time) override;

private:
    void Show(bool warning, float timeRemain);

    platform::Color ColorOf(themes::ThemeEnum element) const;

    bool _warning = false;
    const themes::ThemeAsset* _theme = nullptr;
};

}  // namespace blocks::board_view
