/*
 * Supplies the owner's rectangle and tests world points against it in local space.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace blocks::platform {

Rect Graphic::LocalRect() const {
    const auto* rect = RectTransform::Of(Owner());
    return rect ? rect->LocalRect() : Rect{-50, -50, 100, 100};
}

bool Graphic::ContainsWorldPoint(Vec2 world) const {
    Vec3 local;
    // A point that cannot be mapped back into local space counts as a miss.
    return Owner().TryInverseTransformPoint({world.x, world.y, 0}, local) && LocalRect().Contains(local.XY());
}

}  // namespace blocks::platform
