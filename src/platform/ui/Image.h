#pragma once
// A filled rectangle in the object's rectangle: plain or with rounded corners.
#include "platform/ui/Graphic.h"

namespace blocks::platform {

class Image final : public Graphic {
public:
    Image() = default;
    explicit Image(Color tint, float radius = 0) {
        color = tint;
        cornerRadius = radius;
    }
    float cornerRadius = 0;

    void Draw(Painter& painter, const Affine2D& world, float alpha) override {
        Color drawn = color;
        drawn.a *= alpha;
        painter.FillRect(world, LocalRect(), cornerRadius, drawn);
    }
};

}  // namespace blocks::platform
