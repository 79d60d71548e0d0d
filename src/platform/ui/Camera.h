#pragma once
// The orthographic camera looking along +z at the layout: one layout unit per world unit,
// screen centre on the camera's position.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace blocks::platform {

class Camera final : public Component {
public:
    explicit Camera(Vec2 layoutSize = {540, 960}) : _layoutSize(layoutSize) {}

    // What the layout shows where nothing is drawn.
    Color backgroundColor = Color::Hex(0x1E2A44);

    Vec2 LayoutSize() const { return _layoutSize; }
    // `screen` is a screen point (layout units, y down) with z the distance from the camera
    // along the depth axis.
    Vec3 ScreenToWorldPoint(Vec3 screen) const {
        Vec3 eye = Owner().WorldPosition();
        return {eye.x + screen.x - _layoutSize.x / 2, eye.y + _layoutSize.y / 2 - screen.y, eye.z + screen.z};
    }
    Vec2 WorldToScreenPoint(Vec3 world) const {
        Vec3 eye = Owner().WorldPosition();
        return {world.x - eye.x + _layoutSize.x / 2, _layoutSize.y / 2 - (world.y - eye.y)};
    }

private:
    Vec2 _layoutSize;
};

}  // namespace blocks::platform
