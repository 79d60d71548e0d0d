#pragma once
// Nudges a button's content while a pointer presses it: each rectangle rests `yOffset` from
// where it was laid out until the pointer lifts or slides off.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace blocks::platform {
class RectTransform;
}

namespace blocks::gui {

class ButtonOffsetElements final : public platform::Component,
                                   public platform::PointerDownHandler,
                                   public platform::PointerUpHandler,
                                   public platform::PointerExitHandler {
public:
    std::vector<platform::RectTransform*> rectTransforms;
    float yOffset = -5;

    void OnPointerDown(const platform::PointerEvent&) override { Offset(yOffset); }
    void OnPointerUp(const platform::PointerEvent&) override { Offset(0); }
    void OnPointerExit(const platform::PointerEvent&) override { Offset(0); }

protected:
    void OnStart() override;

private:
    void Offset(float offset);
    std::vector<float> originYPos;
};

}  // namespace blocks::gui
