/*
 * Turns pointer events into a pressed state and a scale change. Leaving the control restores the
 * scale but keeps the press, so coming back shrinks it again; release and disabling end both,
 * whether or not it is still interactable.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace blocks::platform {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(Owner());
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    _pressed = true;
    _inside = true;
    ShowPressed(true);
}

void Selectable::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    ShowPressed(false);
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    _inside = true;
    if (_pressed) ShowPressed(true);
}

void Selectable::OnPointerExit(const PointerEvent&) {
    _inside = false;
    ShowPressed(false);
}

void Selectable::OnDisable() {
    _pressed = false;
    ShowPressed(false);
}

void Selectable::ShowPressed(bool pressed) {
    // Without this a repeated press would store the shrunken scale as the resting one.
    if (pressed == _showing) return;
    _showing = pressed;
    SceneObject& owner = Owner();
    if (pressed) {
        _restScale = owner.LocalScale();
        owner.SetLocalScale(_restScale * pressedScale);
    } else {
        owner.SetLocalScale(_restScale);
    }
}

}  // namespace blocks::platform
