/*
 * Draws a text as one string straight through the painter or, when wrapping or shrinking is on,
 * line by line from a layout cached with the inputs that made it. The returned lines live in that
 * cache, so the next relayout overwrites them.
 */
#include "platform/ui/Text.h"

namespace blocks::platform {

const TextLines& Text::Layout(Painter& painter) {
    const Rect rect = LocalRect();
    const Vec2 box{rect.width, rect.height};
    LaidOut& cached = _laidOut;
    // Colour and alignment are absent because they move no line break; a new layout input must
    // join both this comparison and the copies below, or stale lines are returned.
    const bool current = cached.painter == &painter && cached.text == text && cached.box == box &&
                         cached.fontSize == fontSize && cached.minFontSize == minFontSize && cached.wrap == wrap;
    if (current) return cached.lines;
    std::string line;  // the painter measures whole strings
    auto measure = [&painter, &line](std::string_view part, float size) {
        line.assign(part);
        return painter.MeasureText(line, size);
    };
    cached.lines = NeedsLayout() ? LayOutText(text, box, fontSize, minFontSize, wrap, measure)
                                 : TextLines{fontSize, fontSize, {text}};
    cached.text = text;
    cached.box = box;
    cached.fontSize = fontSize;
    cached.minFontSize = minFontSize;
    cached.wrap = wrap;
    cached.painter = &painter;
    return cached.lines;
}

void Text::Draw(Painter& painter, const Affine2D& world, float alpha) {
    if (text.empty()) return;
    Color drawn = color;
    drawn.a *= alpha;
    const Rect rect = LocalRect();
    if (!NeedsLayout()) {
        painter.DrawText(world, rect, text, fontSize, drawn, align);
        return;
    }
    const TextLines& layout = Layout(painter);
    // The lines as one block around the rectangle's middle, the first on top (y is up).
    const float height = layout.lineHeight;
    // Three lines of height 40 around a middle of 0 start at 60, giving lower edges 20, -20 and
    // -60.
    float top = rect.Center().y + height * static_cast<float>(layout.lines.size()) / 2;
    for (const std::string& line : layout.lines) {
        top -= height;
        // An empty line draws nothing but has already taken its height.
        if (!line.empty()) painter.DrawText(world, Rect{rect.x, top, rect.width, height}, line, layout.fontSize, drawn, align);
    }
}

}  // namespace blocks::platform
