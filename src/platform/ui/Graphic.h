#pragma once
// Something drawn in the object's rectangle with a colour; the base of images and texts.
// A graphic with raycastTarget on is what pointers hit.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Painter.h"

namespace blocks::platform {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Draws with the object's world map; `alpha` is the canvas groups' product.
    virtual void Draw(Painter& painter, const Affine2D& world, float alpha) = 0;

    // The object's rectangle (a 100 x 100 square around the origin when it has none).
    Rect LocalRect() const;
    bool ContainsWorldPoint(Vec2 world) const;
};

}  // namespace blocks::platform
