/*
 * Provides the arithmetic behind placement, colour and layout as plain values that are passed and
 * returned by copy. Affine2D::Of builds a map from a position, a rotation and a scale, Then chains
 * an inner map onto an outer one, and Inverse leads back again. Depth travels beside the plane as
 * a simple sum, so rotation and scale do not touch it.
 */
#pragma once
// Small value types shared by the engine and the game: vectors, colours, rectangles.
// World space is y-up; the canvas origin is the centre of the 540 x 960 layout.
#include <cmath>

namespace blocks::platform {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr Vec2 XY() const { return {x, y}; }
};

// Colour channels as floats from 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB and an alpha.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // Each channel is shifted to the low byte, masked and divided by 255: 0xFF8000 gives r =
        // 1, g = 128 / 255 = about 0.502 and b = 0.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(Color a, Color b) = default;
};

// An axis-aligned rectangle: minimum corner and size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // Minimum edges are inside and maximum edges outside, so rectangles that share an edge do not
    // both claim a point on it. With x = 0 and width = 10, p.x = 0 is in and p.x = 10 is out.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    friend constexpr bool operator==(Rect a, Rect b) = default;
};

// t is not clamped: Lerp(10, 20, 1.5) gives 25.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// A 2-D affine map (rotation, scale, translation) plus a depth offset.
struct Affine2D {
    float a = 1, b = 0;  // first column
    float c = 0, d = 1;  // second column
    float tx = 0, ty = 0;
    float z = 0;

    // Scale applies first, then rotation, counter-clockwise with y up. At 90 degrees and scale (2,
    // 3) the columns are about (0, 2) and (-3, 0). scale.z has no place in the map.
    static Affine2D Of(Vec3 position, float rotationDegrees, Vec3 scale) {
        float radians = rotationDegrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y, position.z};
    }
    // The inner map is applied first, so the order matters. An outer map with scale 2 and tx = 10
    // over an inner tx of 3 gives 2 * 3 + 10 = 16.
    Affine2D Then(const Affine2D& inner) const {  // this * inner
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,
                a * inner.c + c * inner.d, b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty, z + inner.z};
    }
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + z}; }
    // Directions and extents have no place in the world, so the translation is left out.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // A map that squashes the plane (a zero scale) has no inverse: nothing maps back into it.
    bool IsInvertible() const { return std::abs(a * d - b * c) > 1e-12f; }
    Affine2D Inverse() const {
        float det = a * d - b * c;
        // Avoids dividing by zero: the result sends every point to x = y = 0.
        if (det == 0) return {0, 0, 0, 0, 0, 0, -z};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted columns. Scale 2 with tx = 10 gives ia =
        // 0.5 and a new tx of -5, so 16 maps back to 0.5 * 16 - 5 = 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -z};
    }
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    // The angle of the first column, between -180 and 180: a rotation of 270 reads back as -90.
    float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
};

}  // namespace blocks::platform
