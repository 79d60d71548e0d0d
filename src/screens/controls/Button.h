#pragma once
// A tappable control on an object with a graphic: a tap (down and up on it) runs its click
// actions. While pressed it shrinks a little and its graphic darkens, so every tap is felt.
// It reacts only while interactable, also through the canvas groups above it.
#include "base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"

namespace blocks::platform {
class Graphic;
}

namespace blocks::screens {

class Button : public platform::Component,
               public platform::PointerDownHandler,
               public platform::PointerUpHandler,
               public platform::PointerExitHandler,
               public platform::PointerClickHandler {
public:
    static constexpr float kPressedScale = 0.94f;
    static constexpr float kPressSeconds = 0.06f;
    static constexpr float kReleaseSeconds = 0.12f;

    base::Event<> onClick;
    bool interactable = true;
    // What darkens while pressed; the graphic on the button's own object when unset.
    platform::Graphic* targetGraphic = nullptr;

    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnPointerUp(const platform::PointerEvent& event) override;
    void OnPointerExit(const platform::PointerEvent& event) override;
    void OnPointerClick(const platform::PointerEvent& event) override;

protected:
    void OnStart() override;

private:
    void Press();
    void Release();

    platform::Color _restColor;
    platform::Vec3 _restScale;
    bool _pressed = false;
};

}  // namespace blocks::screens
