/*
 * Walks names one code point at a time to clean, judge, count and cut them. Every walk steps by
 * the length Decode reports, which is at least 1 and never runs past the end, so any bytes are
 * handled and each loop ends.
 */
#include "platform/text/PlayerName.h"

#include <cstdint>

#include "platform/text/UnicodeRules.h"
#include "platform/text/WordFilter.h"

namespace blocks::platform {

namespace {

// Above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the code point at `pos` and its length; invalid input gives kInvalid, length 1.
char32_t Decode(std::string_view text, std::size_t pos, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    // Needs `pos` inside the text; the callers' loop conditions ensure it.
    unsigned char lead = byte(0);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t need = lead >= 0xF0 && lead <= 0xF4 ? 4  // F5..FF never start a sequence
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                                                     : 0;
    if (need == 0 || pos + need > text.size()) return kInvalid;
    // Keeps the lead byte's payload bits. E2 82 AC: 0x7F >> 3 is 0x0F, leaving 2; the next bytes
    // give 0x82, then 0x20AC.
    char32_t value = lead & (0x7F >> need);
    for (std::size_t i = 1; i < need; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return kInvalid;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Two-byte overlongs are already excluded by the C2 lower bound on the lead.
    bool overlong = (need == 3 && value < 0x800) || (need == 4 && value < 0x10000);
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF) return kInvalid;
    // Set only on success, so a broken sequence is skipped bytewise: E2 82 41 gives two invalid
    // bytes, then "A".
    length = need;
    return value;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

}  // namespace

std::string CleanName(std::string_view raw, std::size_t maxCharacters) {
    std::string clean;
    std::size_t kept = 0;
    for (std::size_t pos = 0, length = 0; pos < raw.size() && kept < maxCharacters; pos += length) {
        char32_t c = Decode(raw, pos, length);
        // Dropped input does not use up the limit.
        if (c == kInvalid || IsControl(c)) continue;
        clean.append(raw.substr(pos, length));
        ++kept;
    }
    return clean;
}

NameVerdict JudgeName(std::string_view name, const WordFilter* filter) {
    bool visible = false;
    for (std::size_t pos = 0, length = 0; pos < name.size(); pos += length) {
        char32_t c = Decode(name, pos, length);
        if (c == kInvalid) continue;
        // The walk goes on after a visible character, because a control further along must still
        // refuse the name.
        if (unicode_rules::IsDirectionControl(c)) return NameVerdict::DirectionControls;
        visible = visible || unicode_rules::IsVisible(c);
    }
    if (!visible) return NameVerdict::Blank;
    if (filter && filter->IsBlocked(name)) return NameVerdict::Offensive;
    return NameVerdict::Accepted;
}

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length, ++count) Decode(utf8, pos, length);
    return count;
}

std::size_t LastCharacterStart(std::string_view utf8) {
    std::size_t last = 0;
    for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
        // Noted before each step, so it ends at the start of the final character, or of a stray
        // invalid byte.
        last = pos;
        Decode(utf8, pos, length);
    }
    return last;
}

std::string_view FirstCharacters(std::string_view utf8, std::size_t maxCharacters) {
    std::size_t pos = 0;
    for (std::size_t count = 0, length = 0; pos < utf8.size() && count < maxCharacters; pos += length, ++count)
        Decode(utf8, pos, length);
    // A view into the caller's bytes, valid only while they live.
    return utf8.substr(0, pos);
}

}  // namespace blocks::platform
