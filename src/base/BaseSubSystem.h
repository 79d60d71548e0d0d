#pragma once
// Marks a component that is one subsystem of the start-up scene, bound once in the container.
#include "base/BaseBehaviour.h"

namespace blocks::base {

class BaseSubSystem : public BaseBehaviour {};

}  // namespace blocks::base
