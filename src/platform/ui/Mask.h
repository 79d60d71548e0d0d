#pragma once
// Clips the drawing and the pointer hits of the object's subtree to its (unrotated) rectangle.
#include "platform/core/Component.h"

namespace blocks::platform {

class Mask final : public Component {};

}  // namespace blocks::platform
