#pragma once
// Lays a text out in a box: lines broken at word boundaries (after spaces and hyphens, between
// ideographs and emoji), a word wider than the box broken between its characters, never inside
// a UTF-8 sequence or a character cluster (combining marks, emoji joined by ZWJ, flags).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace blocks::platform {

// The code point of the UTF-8 text at byte `at`, moving `at` past it; a byte that starts no
// valid sequence is U+FFFD on its own.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

// Size of one line of text at a font size, in layout units.
using MeasureLine = std::function<Vec2(std::string_view line, float fontSize)>;

struct TextLines {
    float fontSize = 0;
    float lineHeight = 0;
    std::vector<std::string> lines;
};

// `text` broken into lines no wider than `width` where it can be; line feeds always break.
// Spaces at a break are dropped. `brokeWord`, when given, tells whether a word wider than a
// line had to be broken between its characters.
std::vector<std::string> WrapLines(std::string_view text, float width, const std::function<float(std::string_view)>& widthOf,
                                   bool* brokeWord = nullptr);

// The lines of `text` in `box` at `fontSize`, wrapped when `wrap` is set. With `minFontSize`
// above 0 the size shrinks until every line fits the box, with no word broken if a size down
// to `minFontSize` allows it; what does not fit even at `minFontSize` is cut, its last line
// ending in an ellipsis.
TextLines LayOutText(std::string_view text, Vec2 box, float fontSize, float minFontSize, bool wrap,
                     const MeasureLine& measure);

}  // namespace blocks::platform
