#pragma once
// The common base of the game's components.
#include "platform/core/Component.h"

namespace blocks::base {

class BaseBehaviour : public platform::Component {};

}  // namespace blocks::base
