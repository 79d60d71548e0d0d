#pragma once
// A filled rectangle in the object's rectangle: flat, or a generated "block" picture (a
// darker base under a raised face), either with rounded corners.
#include "platform/ui/Graphic.h"

namespace blocks::platform {

enum class ImageStyle { Flat, Block };

class Image final : public Graphic {
public:
    static constexpr float kBlockBase = 0.12f;   // share of the height the base shows below the face
    static constexpr float kBlockShade = 0.72f;  // brightness of the base

    Image() = default;
    explicit Image(Color tint, float radius = 0, ImageStyle look = ImageStyle::Flat) : cornerRadius(radius), style(look) {
        color = tint;
    }
    float cornerRadius = 0;
    ImageStyle style = ImageStyle::Flat;

    void Draw(Painter& painter, const Affine2D& world, float alpha) override {
        Color face = color;
        face.a *= alpha;
        Rect area = LocalRect();
        if (style == ImageStyle::Flat) {
            painter.FillRect(world, area, cornerRadius, face);
            return;
        }
        Color base{face.r * kBlockShade, face.g * kBlockShade, face.b * kBlockShade, face.a};
        painter.FillRect(world, area, cornerRadius, base);
        float lift = area.height * kBlockBase;
        painter.FillRect(world, {area.x, area.y + lift, area.width, area.height - lift}, cornerRadius, face);
    }
};

}  // namespace blocks::platform
