/*
 * Draws a small symbol on a cell's face from a few rounded rectangles held in constant tables. A
 * mark is attached as a child of the cell; each draw finds the face image if none is set, derives
 * a contrasting ink from its current colour, picks the table entry and paints its strokes in
 * order. Strokes overlap, so their order in a table is part of the shape: a hole is simply a later
 * stroke in the face's colour.
 */
#include "board_view/CellMark.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace blocks::board_view {

namespace {

using Stroke = CellMark::Stroke;

// Relative luminance as WCAG defines it.
float Luminance(platform::Color color) {
    auto linear = [](float channel) {
        return channel <= 0.03928f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

}  // namespace

const std::array<CellMark::Shape, 9>& CellMark::Shapes() {
    // Built once and kept for the whole run, so a pointer to an entry stays valid. Each count must
    // match the strokes listed, as drawing stops there.
    static const std::array<Shape, 9> shapes{{
        {{Stroke{0, 0, 0.34f, 0.34f}}, 1},                                                   // dot
        {{Stroke{0, 0, 0.58f, 0.16f}}, 1},                                                   // bar
        {{Stroke{0, 0, 0.16f, 0.58f}}, 1},                                                   // upright bar
        {{Stroke{0, 0, 0.52f, 0.52f}, Stroke{0, 0, 0.26f, 0.26f, 0, true}}, 2},             // ring
        {{Stroke{0, 0, 0.56f, 0.15f}, Stroke{0, 0, 0.15f, 0.56f}}, 2},                       // plus
        {{Stroke{0, 0, 0.64f, 0.15f, 45}}, 1},                                               // slash
        {{Stroke{0, 0, 0.62f, 0.15f, 45}, Stroke{0, 0, 0.62f, 0.15f, -45}}, 2},             // cross
        {{Stroke{-0.17f, 0.17f, 0.24f, 0.24f}, Stroke{0.17f, -0.17f, 0.24f, 0.24f}}, 2},    // two dots, falling
        {{Stroke{0, 0.16f, 0.2f, 0.2f}, Stroke{-0.16f, -0.13f, 0.2f, 0.2f},
          Stroke{0.16f, -0.13f, 0.2f, 0.2f}}, 3},                                            // three dots
    }};
    return shapes;
}

const CellMark::Shape& CellMark::Lock() {
    // The body comes third to cover the foot of the arch and its hole: it reaches up to -0.12 +
    // 0.17 = 0.05, while the arch spans -0.11 to 0.31.
    static const Shape lock{{Stroke{0, 0.1f, 0.36f, 0.42f}, Stroke{0, 0.06f, 0.18f, 0.3f, 0, true},
                             Stroke{0, -0.12f, 0.5f, 0.34f, 0, false, 0.2f}, Stroke{0, -0.12f, 0.09f, 0.09f, 0, true}},
                            4};
    return lock;
}

const CellMark::Shape& CellMark::ShapeOf(std::int32_t kind) {
    // Kinds outside 1 to 9 fall back to the dot, which keeps the index in range.
    return Shapes()[static_cast<std::size_t>(kind >= 1 && kind <= 9 ? kind - 1 : 0)];
}

platform::Color CellMark::InkOver(platform::Color face) {
    constexpr float kDark = 0.32f;
    // A mid grey of 0.5 has a luminance near 0.21, so it takes the light branch and gives 0.5 +
    // 0.5 * 0.78 = 0.89. Alpha is kept.
    if (Luminance(face) > 0.3f) return {face.r * kDark, face.g * kDark, face.b * kDark, face.a};
    constexpr float kLight = 0.78f;  // towards white
    return {face.r + (1 - face.r) * kLight, face.g + (1 - face.g) * kLight, face.b + (1 - face.b) * kLight, face.a};
}

CellMark& CellMark::AddTo(platform::SceneObject& cell, const char* name) {
    platform::SceneObject& object = cell.CreateChild(name);
    object.AddComponent<platform::RectTransform>().FillParent();
    auto& mark = object.AddComponent<CellMark>();
    mark.raycastTarget = false;
    mark.SetEnabled(false);
    return mark;
}

void CellMark::Draw(platform::Painter& painter, const platform::Affine2D& world, float alpha) {
    // The mark's own object is searched before its parent. Without an image nothing is drawn, and
    // the next draw searches again.
    if (!face) {
        face = Owner().GetComponent<platform::Image>();
        if (!face && Owner().Parent()) face = Owner().Parent()->GetComponent<platform::Image>();
        if (!face) return;
    }
    // Read on every draw, so the ink follows a recoloured face.
    platform::Color faceColor = face->color;
    faceColor.a *= alpha;
    const platform::Color ink = InkOver(faceColor);
    // On the raised face of a block picture, above its base.
    platform::Rect area = LocalRect();
    const float lift = face->style == platform::ImageStyle::Block ? area.height * platform::Image::kBlockBase : 0;
    // The shorter side scales both axes, so shapes keep their proportions on a face that isn't
    // square.
    const float side = std::min(area.width, area.height - lift);
    const platform::Vec3 centre{area.Center().x, area.y + lift + (area.height - lift) / 2, 0};
    const Shape& drawn = shape ? *shape : ShapeOf(kind);
    for (int i = 0; i < drawn.count; ++i) {
        const Stroke& stroke = drawn.strokes[static_cast<std::size_t>(i)];
        const platform::Affine2D at = world.Then(platform::Affine2D::Of(
            {centre.x + stroke.x * side, centre.y + stroke.y * side, 0}, stroke.rotation, platform::Vec3::One()));
        const float width = stroke.width * side, height = stroke.height * side;
        // On a side of 100 the dot is 34 by 34 with radius 17, a full circle.
        painter.FillRect(at, {-width / 2, -height / 2, width, height}, std::min(width, height) * stroke.rounding,
                         stroke.hole ? faceColor : ink);
    }
}

}  // namespace blocks::board_view
