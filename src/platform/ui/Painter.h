#pragma once
// What UI components draw with; the renderer implements it. Coordinates are local to the
// component's object and mapped to the screen with `world` (the object's local-to-world map).
#include <string>

#include "platform/core/Math.h"

namespace blocks::platform {

enum class TextAlign { Left, Center, Right };

class Painter {
public:
    virtual ~Painter() = default;
    // A filled rectangle; a corner radius above 0 rounds it.
    virtual void FillRect(const Affine2D& world, Rect local, float cornerRadius, Color color) = 0;
    virtual void DrawText(const Affine2D& world, Rect local, const std::string& text, float fontSize, Color color,
                          TextAlign align) = 0;
    // Width and height of a line of text in layout units.
    virtual Vec2 MeasureText(const std::string& text, float fontSize) = 0;
};

}  // namespace blocks::platform
