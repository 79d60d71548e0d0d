#pragma once
// The pressable part of every control: it reacts only while interactable (its own flag and
// every canvas group above it), and shows it is pressed by shrinking a little.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"

namespace blocks::platform {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler, public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    float pressedScale = 0.92f;  // 1 turns the feedback off

    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    void ShowPressed(bool pressed);

    bool _pressed = false;
    bool _inside = false;
    bool _showing = false;
    Vec3 _restScale = Vec3::One();
};

}  // namespace blocks::platform
