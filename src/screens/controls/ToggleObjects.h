#pragma once
// Switches scene objects with a toggle: `goOn` are active while it is on, `goOff` while it is
// off. ToggleSlider also slides a knob between two resting places.
#include <vector>

#include "platform/core/Component.h"

namespace blocks::platform {
class SceneObject;
class Toggle;
}  // namespace blocks::platform

namespace blocks::screens {

class ToggleObjects : public platform::Component {
public:
    platform::Toggle* target = nullptr;
    std::vector<platform::SceneObject*> goOn;
    std::vector<platform::SceneObject*> goOff;

protected:
    void OnStart() override;
    // Applies the state; the first call (at start) is not animated.
    virtual void Apply(bool isOn, bool animate);

private:
    bool _subscribed = false;
};

class ToggleSlider final : public ToggleObjects {
public:
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kKnobTravel = 60;

    platform::SceneObject* slider = nullptr;
    platform::SceneObject* posOn = nullptr;
    platform::SceneObject* posOff = nullptr;

protected:
    void OnStart() override;
    void Apply(bool isOn, bool animate) override;
};

// The knob of a switch made by the menus' switch builder follows its toggle.
ToggleSlider& SlideKnobOf(platform::Toggle& toggle);

}  // namespace blocks::screens
