/*
 * Mirrors a toggle onto scene objects: OnStart applies the current state, then every change runs
 * through the virtual Apply, where ToggleSlider adds the knob's movement.
 */
#include "screens/controls/ToggleObjects.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Controls.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ObjectTweens.h"

namespace blocks::screens {

void ToggleObjects::OnStart() {
    // Keeps a repeated start from adding a second handler.
    if (!target || _subscribed) return;
    _subscribed = true;
    Apply(target->IsOn(), false);
    target->onValueChanged.Add([this](bool isOn) { Apply(isOn, true); });
}

void ToggleObjects::Apply(bool isOn, bool) {
    for (platform::SceneObject* object : goOn) {
        if (object) object->SetActive(isOn);
    }
    for (platform::SceneObject* object : goOff) {
        if (object) object->SetActive(!isOn);
    }
}

void ToggleSlider::OnStart() {
    // Has to precede the base OnStart, which gives up on a null target.
    if (!target) target = Owner().GetComponent<platform::Toggle>();
    ToggleObjects::OnStart();
}

void ToggleSlider::Apply(bool isOn, bool animate) {
    ToggleObjects::Apply(isOn, animate);
    if (!slider) return;
    platform::Vec3 at = slider->LocalPosition();
    // Without both markers the knob goes to x = 60 for on, -60 for off, keeping y and z.
    platform::Vec3 to = posOn && posOff ? (isOn ? posOn : posOff)->LocalPosition()
                                        : platform::Vec3{isOn ? kKnobTravel : -kKnobTravel, at.y, at.z};
    // A quick second flip must not leave two slides pulling at the knob.
    platform::KillTweens(*slider);
    if (animate) {
        platform::TweenLocalPosition(*slider, to, kSlideSeconds);
    } else {
        slider->SetLocalPosition(to);
    }
}

ToggleSlider& SlideKnobOf(platform::Toggle& toggle) {
    platform::SceneObject& track = toggle.Owner();
    auto& slide = track.AddComponent<ToggleSlider>();
    slide.target = &toggle;
    slide.slider = track.Find("Knob");
    slide.posOn = track.Find("KnobOn");
    slide.posOff = track.Find("KnobOff");
    return slide;
}

}  // namespace blocks::screens
