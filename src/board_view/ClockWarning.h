#pragma once
// The countdown's last seconds: its bar turns the warning colour and the clock pulses once a
// second, in step with the time left, so it stands still while the game is paused.
#include "base/BaseBehaviour.h"
#include "platform/core/Math.h"

namespace blocks::platform {
class Image;
class SceneObject;
class Text;
}  // namespace blocks::platform

namespace blocks::board_view {

class LattisView;

class ClockWarning : public base::BaseBehaviour {
public:
    static constexpr float kWarnSeconds = 5;
    static constexpr float kPulse = 0.08f;  // how much larger the clock gets at the top of a pulse

    LattisView* gameView = nullptr;
    platform::Image* fill = nullptr;
    platform::Image* back = nullptr;  // the bar's track: nearly all of it shows at the end
    platform::Text* label = nullptr;
    platform::SceneObject* pulsing = nullptr;
    platform::Color normalFill;
    platform::Color normalLabel;
    platform::Color normalBack;
    platform::Color warningColor;
    platform::Color warningBack;

    bool Warning() const { return _warning; }

protected:
    void OnUpdate(const platform::FrameTime& time) override;

private:
    void Show(bool warning, float timeRemain);

    bool _warning = false;
};

}  // namespace blocks::board_view
