/*
 * Works out a UI rectangle on demand, in its object's own space, from either a fixed size and
 * pivot or anchors on the parent. A stretched rectangle asks its parent for its own each time, so
 * the question climbs until it meets a fixed one or an object without a rectangle.
 */
#include "platform/ui/RectTransform.h"

namespace blocks::platform {

void RectTransform::SetStretch(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    _stretched = true;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _offsetMin = offsetMin;
    _offsetMax = offsetMax;
}

Rect RectTransform::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    const RectTransform* parentRect = parent ? Of(*parent) : nullptr;
    return parentRect ? parentRect->LocalRect() : Rect{};
}

Vec2 RectTransform::Size() const {
    Rect local = LocalRect();
    return {local.width, local.height};
}

Rect RectTransform::LocalRect() const {
    // A size of 100 x 40 with a pivot of 0.5, 0.5 gives x -50 and y -20.
    if (!_stretched) return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y};
    Rect parent = ParentRect();
    float x0 = parent.x + parent.width * _anchorMin.x + _offsetMin.x;
    float y0 = parent.y + parent.height * _anchorMin.y + _offsetMin.y;
    float x1 = parent.x + parent.width * _anchorMax.x + _offsetMax.x;
    float y1 = parent.y + parent.height * _anchorMax.y + _offsetMax.y;
    Vec3 at = Owner().LocalPosition();  // the rectangle is fixed to the parent; moving the object offsets it
    return {x0 - at.x, y0 - at.y, x1 - x0, y1 - y0};
}

// A transform that cannot be inverted counts as a miss, and the rectangle is then not worked out.
bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    Vec3 local;
    return Owner().TryInverseTransformPoint({world.x, world.y, 0}, local) && LocalRect().Contains(local.XY());
}

}  // namespace blocks::platform
