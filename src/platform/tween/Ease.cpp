/*
 * Computes each easing curve as a closed formula of the clamped progress, without state. The
 * curves run from 0 to 1, up to float rounding, but the two Back curves leave that range on the
 * way.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace blocks::platform {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
}  // namespace

float Evaluate(Ease ease, float t) {
    // Also keeps the square roots below from receiving negative arguments.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (1 - t) * (1 - t));
        case Ease::InOutCirc:
            // The halves meet at 0.5: there both roots are 0 and each side gives one half.
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
        // Dips below the start first: 0.5 gives about -0.088, and OutBack mirrors this with about
        // 1.088.
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
    }
    return t;
}

}  // namespace blocks::platform
