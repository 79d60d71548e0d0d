#pragma once
#include "platform/core/SceneObject.h"

namespace blocks::screens::SceneObjectExt {

// Sets the object's own active flag only when it differs.
inline void SetActiveIfNot(platform::SceneObject& object, bool active) {
    if (object.ActiveSelf() != active) object.SetActive(active);
}

}  // namespace blocks::screens::SceneObjectExt
