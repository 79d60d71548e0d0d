#pragma once
// Text drawn in the object's rectangle with the game's font: one line as written, or, with
// `wrap`, broken into lines that fit the rectangle's width; with `minFontSize`, shrunk until it
// fits the rectangle. Texts do not take pointers unless asked to.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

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
    bool wrap = false;
    float minFontSize = 0;  // above 0: the size may shrink down to this to fit the rectangle

    void Draw(Painter& painter, const Affine2D& world, float alpha) override;
    // The lines as `painter` draws them; laid out again only when the text, the rectangle,
    // the sizes or the painter change.
    const TextLines& Layout(Painter& painter);

private:
    struct LaidOut {
        std::string text;
        Vec2 box;
        float fontSize = 0;
        float minFontSize = 0;
        bool wrap = false;
        const Painter* painter = nullptr;
        TextLines lines;
    };
    bool NeedsLayout() const { return wrap || minFontSize > 0; }

    LaidOut _laidOut;
};

}  // namespace blocks::platform
