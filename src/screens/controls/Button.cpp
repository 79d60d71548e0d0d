/*
 * Turns pointer events into a press animation and a click. The two are independent: down, up and
 * exit drive Press and Release through _pressed, while a click raises onClick after its own
 * interactable check.
 */
#include "screens/controls/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ObjectTweens.h"
#include "screens/Theme.h"

namespace blocks::screens {

void Button::OnStart() {
    if (!targetGraphic) targetGraphic = Owner().GetComponent<platform::Graphic>();
    // The resting look is captured once here, and Release returns to it, so a colour set later is
    // overwritten by the next press.
    if (targetGraphic) _restColor = targetGraphic->color;
    _restScale = Owner().LocalScale();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && platform::CanvasGroup::IsInteractable(Owner());
}

void Button::OnPointerDown(const platform::PointerEvent&) {
    if (IsInteractable()) Press();
}

// Unconditional, so a button disabled while held still returns to rest.
void Button::OnPointerUp(const platform::PointerEvent&) { Release(); }

void Button::OnPointerExit(const platform::PointerEvent&) { Release(); }

void Button::OnPointerClick(const platform::PointerEvent&) {
    if (!IsInteractable()) return;
    onClick.Raise();
}

void Button::Press() {
    if (_pressed) return;
    _pressed = true;
    platform::TweenLocalScale(Owner(), _restScale * kPressedScale, kPressSeconds);
    if (targetGraphic) platform::TweenColor(*targetGraphic, theme::Pressed(_restColor), kPressSeconds);
}

void Button::Release() {
    // Leaving and then lifting calls this twice; only the first starts the tweens.
    if (!_pressed) return;
    _pressed = false;
    platform::TweenLocalScale(Owner(), _restScale, kReleaseSeconds).SetEase(platform::Ease::OutBack);
    if (targetGraphic) platform::TweenColor(*targetGraphic, _restColor, kReleaseSeconds);
}

}  // namespace blocks::screens
