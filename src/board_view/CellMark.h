#pragma once
// The colour-blind aid's mark of a cell kind: one simple shape per kind (a dot, bars, a ring,
// crosses, dots), drawn on the cell's face in a shade that stands out from the face whatever
// its colour, the grey of an unplayable piece included. The face is the image of the mark's
// own scene object or its parent's. The same drawing makes the lock of a blocked cell.
#include <array>
#include <cstdint>

#include "platform/ui/Graphic.h"

namespace blocks::platform {
class Image;
}

namespace blocks::board_view {

class CellMark final : public platform::Graphic {
public:
    static constexpr const char* kName = "Mark";

    // One rounded rectangle of a shape, in units of the face's side, around the face's centre.
    struct Stroke {
        float x, y, width, height;
        float rotation = 0;       // degrees
        bool hole = false;        // drawn in the face's colour: the inside of a ring
        float rounding = 0.5f;    // corner radius as a share of the shorter side
    };
    struct Shape {
        std::array<Stroke, 4> strokes;
        int count;
    };
    // The nine kinds' shapes, kind 1 first.
    static const std::array<Shape, 9>& Shapes();
    static const Shape& ShapeOf(std::int32_t kind);
    // A padlock: the shackle's arch over a body with a keyhole.
    static const Shape& Lock();

    std::int32_t kind = 1;
    const Shape* shape = nullptr;  // drawn instead of the kind's when set
    platform::Image* face = nullptr;  // found on first draw when unset

    // Adds a mark filling `cell`, hidden until it is enabled.
    static CellMark& AddTo(platform::SceneObject& cell, const char* name = kName);
    // The mark's shade over a face colour: dark on light faces, light on dark ones.
    static platform::Color InkOver(platform::Color face);

    void Draw(platform::Painter& painter, const platform::Affine2D& world, float alpha) override;
};

}  // namespace blocks::board_view
