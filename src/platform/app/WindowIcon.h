#pragma once
// The window's icon as shapes on a unit square (x right, y down, 0 to 1), painted back to
// front, and the pixels of it at a given size. The game supplies the shapes, so the icon is
// drawn with its own cells and colours.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace blocks::platform {

struct IconShape {
    Rect rect;          // in units of the icon's side
    float radius = 0;   // corner radius, same units
    Color color;
    friend bool operator==(const IconShape&, const IconShape&) = default;
};
using IconArt = std::vector<IconShape>;

// Sizes window managers and task bars commonly ask for; the largest is what a window gets
// when it can hold only one picture.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Row-major pixels, top row first, 4 bytes each (red, green, blue, alpha; straight alpha);
// edges are smoothed by sampling every pixel 4 x 4 times.
std::vector<std::uint8_t> RasterIcon(const IconArt& art, int size);

}  // namespace blocks::platform
