#pragma once
// A horizontal bar whose fill shows a fraction from 0 to 1, shrinking toward its left edge.
#include "platform/core/Component.h"

namespace blocks::platform {
class RectTransform;
}

namespace blocks::listeners {

class TimeBar : public platform::Component {
public:
    TimeBar(platform::RectTransform& fill, float fullWidth, float height)
        : _fill(&fill), _fullWidth(fullWidth), _height(height) {}

    void SetValue(float fraction);
    float Value() const { return _value; }

private:
    platform::RectTransform* _fill;
    float _fullWidth;
    float _height;
    float _value = 1;
};

}  // namespace blocks::listeners
