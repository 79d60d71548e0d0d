#include "tutorial/HandPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace blocks::tutorial {

namespace {

struct Part {
    platform::Rect area;  // layout units, the fingertip at (0, 0), the hand below it
    float radius;
    float rotation = 0;  // degrees, about the part's centre
    bool cuff = false;
};

constexpr std::array<Part, 7> kParts{{
    {{-9, -56, 18, 56}, 9},             // index finger
    {{-14, -104, 54, 66}, 16},          // palm
    {{8, -62, 16, 28}, 8},              // middle finger, curled
    {{22, -66, 15, 26}, 7.5f},          // ring finger
    {{34, -72, 13, 24}, 6.5f},          // little finger
    {{-30, -86, 15, 36}, 7.5f, -38},    // thumb
    {{-12, -128, 54, 28}, 6, 0, true},  // cuff
}};
constexpr float kOutline = 3.5f;

platform::Affine2D PartMap(const platform::Affine2D& world, const Part& part) {
    const platform::Vec2 centre = part.area.Center();
    return world.Then(platform::Affine2D::Of({centre.x, centre.y, 0}, part.rotation, platform::Vec3::One()));
}

platform::Rect Centred(const platform::Rect& area, float grow) {
    return {-area.width / 2 - grow, -area.height / 2 - grow, area.width + 2 * grow, area.height + 2 * grow};
}

}  // namespace

platform::Rect HandPicture::Bounds() {
    float left = 0, right = 0, bottom = 0, top = 0;
    for (const Part& part : kParts) {
        // A turned part stays within the circle around its centre through its corners.
        const platform::Vec2 centre = part.area.Center();
        const float reach = part.rotation == 0 ? 0 : std::hypot(part.area.width, part.area.height) / 2;
        const float halfWidth = (reach > 0 ? reach : part.area.width / 2) + kOutline;
        const float halfHeight = (reach > 0 ? reach : part.area.height / 2) + kOutline;
        left = std::min(left, centre.x - halfWidth);
        right = std::max(right, centre.x + halfWidth);
        bottom = std::min(bottom, centre.y - halfHeight);
        top = std::max(top, centre.y + halfHeight);
    }
    return {left, bottom, right - left, top - bottom};
}

void HandPicture::Draw(platform::Painter& painter, const platform::Affine2D& world, float alpha) {
    const float a = color.a * alpha;
    if (a <= 0) return;
    platform::Color line = outline, skin = color, sleeve = cuff;
    line.a *= a;
    skin.a = a;
    sleeve.a *= a;
    // Every outline first, then every fill over them: the parts join into one silhouette.
    for (const Part& part : kParts) {
        painter.FillRect(PartMap(world, part), Centred(part.area, kOutline), part.radius + kOutline, line);
    }
    for (const Part& part : kParts) {
        painter.FillRect(PartMap(world, part), Centred(part.area, 0), part.radius, part.cuff ? sleeve : skin);
    }
}

}  // namespace blocks::tutorial
