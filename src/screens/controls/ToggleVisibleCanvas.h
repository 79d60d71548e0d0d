#pragma once
// Fades a list of canvas groups in while a toggle is on and out while it is off. Each group
// stops taking touches as its fade starts; they all take touches again (when on) once every
// fade has started.
#include <vector>

#include "platform/core/Component.h"

namespace blocks::platform {
class CanvasGroup;
class Toggle;
}  // namespace blocks::platform

namespace blocks::screens {

class ToggleVisibleCanvas final : public platform::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;

    std::vector<platform::CanvasGroup*> canvasGroups;
    platform::Toggle* toggle = nullptr;

protected:
    void OnStart() override;

private:
    static platform::Routine Fade(ToggleVisibleCanvas* self, bool isOn);
    platform::RoutineHandle _fading;
};

}  // namespace blocks::screens
