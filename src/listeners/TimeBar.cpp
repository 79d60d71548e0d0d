/*
 * Sizes a fill rectangle to a clamped fraction of its full width, at constant height.
 */
#include "listeners/TimeBar.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace blocks::listeners {

void TimeBar::SetValue(float fraction) {
    _value = std::clamp(fraction, 0.0f, 1.0f);
    _fill->SetSize({_fullWidth * _value, _height});
}

}  // namespace blocks::listeners
