/*
 * Paints the icon's shapes into a pixel buffer without any graphics device. For a grid of points
 * in each pixel it lays the covering shapes over one another in list order, then averages the
 * points into one colour and an alpha that reflects coverage.
 */
#include "platform/app/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace blocks::platform {

namespace {

constexpr int kSamples = 4;

bool InsideRounded(const IconShape& shape, float x, float y) {
    const Rect& r = shape.rect;
    // The right and bottom edges are excluded, so two shapes sharing an edge do not both claim a
    // point on it.
    if (x < r.x || x >= r.XMax() || y < r.y || y >= r.YMax()) return false;
    // Limited to half the shorter side so the corner circles cannot cross: 0.4 by 0.2 with radius
    // 0.5 uses 0.1.
    const float radius = std::min({shape.radius, r.width / 2, r.height / 2});
    if (radius <= 0) return true;
    // Distance past the corner circles' centres; inside the straight parts it is zero.
    const float dx = std::max({r.x + radius - x, x - (r.XMax() - radius), 0.0f});
    const float dy = std::max({r.y + radius - y, y - (r.YMax() - radius), 0.0f});
    return dx * dx + dy * dy <= radius * radius;
}

// "Over" on straight (not premultiplied) colours.
Color Over(Color top, Color below) {
    // Half-transparent white over opaque black gives alpha 0.5 + 1 * 0.5 = 1 and a grey of 0.5.
    const float a = top.a + below.a * (1 - top.a);
    if (a <= 0) return Color::Clear();
    auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

void Store(Color c, std::uint8_t* out) {
    // Clamped before the cast, which would otherwise wrap; 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    out[0] = byte(c.r);
    out[1] = byte(c.g);
    out[2] = byte(c.b);
    out[3] = byte(c.a);
}

}  // namespace

std::vector<std::uint8_t> RasterIcon(const IconArt& art, int size) {
    // A negative size yields an empty buffer instead of a huge allocation.
    size = std::max(size, 0);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of their subcells: at size 16 the first is at
                    // 0.125 / 16.
                    const float x = (px + (sx + 0.5f) / kSamples) / size;
                    const float y = (py + (sy + 0.5f) / kSamples) / size;
                    Color c = Color::Clear();
                    for (const IconShape& shape : art) {
                        if (InsideRounded(shape, x, y)) c = Over(shape.color, c);
                    }
                    // Averaged premultiplied, so transparent samples do not darken the edge.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            const float n = kSamples * kSamples;
            Color pixel{0, 0, 0, sum.a / n};
            // Colour is divided by the alpha sum, alpha by the sample count: opaque red on 8 of 16
            // samples stays full red with alpha 0.5.
            if (sum.a > 0) pixel = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n};
            Store(pixel, &pixels[(static_cast<std::size_t>(py) * size + px) * 4]);
        }
    }
    return pixels;
}

}  // namespace blocks::platform
