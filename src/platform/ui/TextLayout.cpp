#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace blocks::platform {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

struct CodePoint {
    char32_t value;
    std::size_t offset;  // of its first byte
};

// One code point from `text` at `at`; a byte that starts no valid sequence counts as one.
char32_t Decode(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80) return lead;
    const std::size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    if (extra == 0 || at + extra >= text.size()) return 0xFFFD;
    char32_t value = lead & (0x3F >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        value = (value << 6) | (next & 0x3F);
    }
    length = extra + 1;
    return value;
}

std::vector<CodePoint> CodePoints(std::string_view text) {
    std::vector<CodePoint> points;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        points.push_back({NextCodePoint(text, at), start});
    }
    return points;
}

bool In(char32_t c, char32_t from, char32_t to) { return c >= from && c <= to; }

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == 0x1680 || (In(c, 0x2000, 0x200A) && c != 0x2007) || c == 0x205F ||
           c == 0x3000;
}

// Marks that belong to the character before them: a line never starts with one.
bool IsExtending(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x0591, 0x05C7) || In(c, 0x0610, 0x061A) ||
           In(c, 0x064B, 0x065F) || c == 0x0670 || In(c, 0x0900, 0x0903) || In(c, 0x093A, 0x094F) || c == 0x0E31 ||
           In(c, 0x0E34, 0x0E3A) || In(c, 0x0E47, 0x0E4E) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) ||
           c == 0x200C || c == kZeroWidthJoiner || In(c, 0x20D0, 0x20FF) || In(c, 0x302A, 0x302F) ||
           In(c, 0x3099, 0x309A) || In(c, 0xFE00, 0xFE0F) || In(c, 0xFE20, 0xFE2F) || In(c, 0x1F3FB, 0x1F3FF) ||
           In(c, 0xE0020, 0xE007F) || In(c, 0xE0100, 0xE01EF);
}

bool IsRegionalIndicator(char32_t c) { return In(c, 0x1F1E6, 0x1F1FF); }

// Scripts written without spaces, and emoji: a line may break before or after each of them.
bool IsIdeographic(char32_t c) {
    return In(c, 0x2E80, 0x2FFF) || In(c, 0x3001, 0x303F) || In(c, 0x3040, 0x30FF) || In(c, 0x3100, 0x31FF) ||
           In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xA000, 0xA4CF) || In(c, 0xAC00, 0xD7AF) ||
           In(c, 0xF900, 0xFAFF) || In(c, 0xFF01, 0xFF60) || In(c, 0x2600, 0x27BF) || In(c, 0x1F000, 0x1FAFF) ||
           In(c, 0x20000, 0x3FFFF);
}

// Closing punctuation and small kana do not start a line; opening brackets do not end one.
bool MayNotStartLine(char32_t c) {
    static constexpr char32_t kClosing[] = {U'、', U'。', U'，', U'．', U'！', U'？', U'：', U'；', U'）', U'」', U'』',
                                            U'〉', U'》', U'】', U'〕', U'｝', U'ー', U'・', U'ぁ', U'ぃ', U'ぅ', U'ぇ',
                                            U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ',
                                            U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'々', U')', U']', U'}',
                                            U',', U'.', U'!', U'?', U':', U';', U'\u2019', U'\u201D'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}
bool MayNotEndLine(char32_t c) {
    static constexpr char32_t kOpening[] = {U'（', U'「', U'『', U'〈', U'《', U'【', U'〔', U'｛',
                                            U'(', U'[', U'{', U'\u2018', U'\u201C'};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

bool IsHyphen(char32_t c) { return c == '-' || c == 0x00AD || c == 0x2010 || c == 0x2012 || c == 0x2013 || c == 0x2014; }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// What may happen between two code points.
enum class Boundary : std::uint8_t {
    Inside,     // within a character cluster: never broken
    Character,  // between clusters: broken only inside a word too wide for a line
    Word,       // a line may end here
    Forced,     // after a line feed
};

// boundaries[i] is the boundary before points[i]; the one at the end is a word boundary.
std::vector<Boundary> Boundaries(const std::vector<CodePoint>& points) {
    std::vector<Boundary> boundaries(points.size() + 1, Boundary::Word);
    int regionalRun = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const char32_t before = points[i - 1].value, after = points[i].value;
        regionalRun = IsRegionalIndicator(before) ? regionalRun + 1 : 0;
        Boundary& boundary = boundaries[i];
        if (before == '\n') {
            boundary = Boundary::Forced;
        } else if (IsExtending(after) || before == kZeroWidthJoiner ||
                   (IsRegionalIndicator(after) && regionalRun % 2 == 1)) {
            boundary = Boundary::Inside;
        } else if (IsSpace(after) || after == '\n') {
            boundary = Boundary::Character;  // spaces stay at the end of the line before
        } else if (IsSpace(before) || before == 0x200B) {
            boundary = Boundary::Word;
        } else if (IsHyphen(before) && i >= 2 && !IsSpace(points[i - 2].value) && !IsDigit(after)) {
            boundary = Boundary::Word;
        } else if ((IsIdeographic(before) || IsIdeographic(after)) && !MayNotStartLine(after) && !MayNotEndLine(before)) {
            boundary = Boundary::Word;
        } else {
            boundary = Boundary::Character;
        }
    }
    return boundaries;
}

// The text from point `from` to point `to`, without the spaces and line feed that end it.
std::string_view Slice(std::string_view text, const std::vector<CodePoint>& points, std::size_t from, std::size_t to) {
    while (to > from && (IsSpace(points[to - 1].value) || points[to - 1].value == '\n')) --to;
    const std::size_t begin = points[from].offset;
    const std::size_t end = to < points.size() ? points[to].offset : text.size();
    return to > from ? text.substr(begin, end - begin) : std::string_view{};
}

std::vector<std::string> SplitAtLineFeeds(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
        lines.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (from < text.size() || lines.empty()) lines.emplace_back(text.substr(from));
    return lines;
}

// `line` cut until it and an ellipsis fit `width`; whole clusters go.
std::string WithEllipsis(std::string line, float width, const std::function<float(std::string_view)>& widthOf) {
    auto points = CodePoints(line);
    auto boundaries = Boundaries(points);
    std::size_t keep = points.size();
    auto fits = [&](std::size_t count) {
        std::string candidate(Slice(line, points, 0, count));
        candidate += kEllipsis;
        return widthOf(candidate) <= width;
    };
    while (keep > 0 && !fits(keep)) {
        do --keep;
        while (keep > 0 && boundaries[keep] == Boundary::Inside);
    }
    std::string cut(Slice(line, points, 0, keep));
    cut += kEllipsis;
    return cut;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    std::size_t length = 1;
    const char32_t value = Decode(text, at, length);
    at += length;
    return value;
}

std::vector<std::string> WrapLines(std::string_view text, float width, const std::function<float(std::string_view)>& widthOf,
                                   bool* brokeWord) {
    const auto points = CodePoints(text);
    const auto boundaries = Boundaries(points);
    const std::size_t count = points.size();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < count) {
        // The farthest word boundary that fits, not beyond a line feed.
        std::size_t end = 0;
        for (std::size_t at = start + 1; at <= count; ++at) {
            if (boundaries[at] != Boundary::Word && boundaries[at] != Boundary::Forced) continue;
            if (widthOf(Slice(text, points, start, at)) > width) break;
            end = at;
            if (boundaries[at] == Boundary::Forced) break;
        }
        if (end == 0) {
            // A word wider than the line: as many whole characters as fit, one at least.
            if (brokeWord) *brokeWord = true;
            for (std::size_t at = start + 1; at <= count; ++at) {
                if (boundaries[at] == Boundary::Inside) continue;
                if (end != 0 && widthOf(Slice(text, points, start, at)) > width) break;
                end = at;
                if (boundaries[at] == Boundary::Word || boundaries[at] == Boundary::Forced) break;
            }
        }
        lines.emplace_back(Slice(text, points, start, end));
        start = end;
        // A wrapped line's next one starts at its next word; after a line feed, as written.
        if (boundaries[end] != Boundary::Forced) {
            while (start < count && IsSpace(points[start].value)) ++start;
        }
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

TextLines LayOutText(std::string_view text, Vec2 box, float fontSize, float minFontSize, bool wrap,
                     const MeasureLine& measure) {
    TextLines layout;
    std::optional<TextLines> brokenWords;  // the largest size that fits only by breaking a word
    float size = fontSize;
    for (;;) {
        auto widthOf = [&measure, &size](std::string_view line) { return measure(line, size).x; };
        bool brokeWord = false;
        layout.fontSize = size;
        layout.lineHeight = measure(" ", size).y;
        layout.lines = wrap ? WrapLines(text, box.x, widthOf, &brokeWord) : SplitAtLineFeeds(text);
        const bool tallEnough = static_cast<float>(layout.lines.size()) * layout.lineHeight <= box.y;
        const bool wideEnough = std::all_of(layout.lines.begin(), layout.lines.end(),
                                            [&](const std::string& line) { return widthOf(line) <= box.x; });
        if (minFontSize <= 0 || (tallEnough && wideEnough && !brokeWord)) return layout;
        if (tallEnough && wideEnough && !brokenWords) brokenWords = layout;
        if (size <= minFontSize) break;
        size = std::max(minFontSize, size - std::max(1.0f, std::round(size * 0.08f)));
    }
    if (brokenWords) return *brokenWords;
    // Even the smallest size does not fit: keep the lines the box holds, each no wider than it.
    auto widthOf = [&measure, size](std::string_view line) { return measure(line, size).x; };
    const auto holds = static_cast<std::size_t>(std::max(1.0f, std::floor(box.y / layout.lineHeight)));
    const bool cut = layout.lines.size() > holds;
    if (cut) layout.lines.resize(holds);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const bool last = i + 1 == layout.lines.size();
        if ((cut && last) || widthOf(layout.lines[i]) > box.x) layout.lines[i] = WithEllipsis(layout.lines[i], box.x, widthOf);
    }
    return layout;
}

}  // namespace blocks::platform
