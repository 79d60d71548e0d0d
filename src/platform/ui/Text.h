#pragma once
// A line of text drawn in the object's rectangle with the game's font. Texts do not take
// pointers unless asked to.
#include <string>

#include "platform/ui/Graphic.h"

namespace blocks::platform {

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string content, float size = 32, Color tint = Color::White(), TextAlign alignment = TextAlign::Center)
        : text(std::move(content)), fontSize(size), align(alignment) {
        color = tint;
        raycastTarget = false;
    }

    std::string text;
    float fontSize = 32;
    TextAlign align = TextAlign::Center;

    void Draw(Painter& painter, const Affine2D& world, float alpha) override {
        if (text.empty()) return;
        Color drawn = color;
        drawn.a *= alpha;
        painter.DrawText(world, LocalRect(), text, fontSize, drawn, align);
    }
};

}  // namespace blocks::platform
