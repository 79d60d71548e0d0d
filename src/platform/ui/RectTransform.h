#pragma once
// The rectangle of a UI object, around its origin. Either a fixed size placed by its pivot, or
// stretched between anchors on the parent's rectangle with offsets (like a layout that fills
// its parent minus margins).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace blocks::platform {

class RectTransform final : public Component {
public:
    RectTransform() = default;
    explicit RectTransform(Vec2 size, Vec2 pivot = {0.5f, 0.5f}) : _size(size), _pivot(pivot) {}

    void SetSize(Vec2 size) { _size = size; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 Pivot() const { return _pivot; }
    // Stretches between anchors (0..1 of the parent's rectangle) with offsets of the lower-left
    // and upper-right corners.
    void SetStretch(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {}, Vec2 offsetMax = {});
    void FillParent(float margin = 0) { SetStretch({0, 0}, {1, 1}, {margin, margin}, {-margin, -margin}); }

    Vec2 Size() const;
    // The rectangle in the object's own space.
    Rect LocalRect() const;
    // Whether a world point lies inside the rectangle.
    bool ContainsWorldPoint(Vec2 world) const;

    static const RectTransform* Of(const SceneObject& object) { return object.GetComponent<RectTransform>(); }

private:
    Rect ParentRect() const;

    Vec2 _size{100, 100};
    Vec2 _pivot{0.5f, 0.5f};
    bool _stretched = false;
    Vec2 _anchorMin, _anchorMax, _offsetMin, _offsetMax;
};

}  // namespace blocks::platform
