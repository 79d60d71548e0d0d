/*
 * Reads UTF-8 one code point at a time for cleaning, lower-casing, counting and cutting names. The
 * public functions share one loop shape: Decode reports a code point and its byte length, and the
 * loop moves on by that length, so their cuts fall where Decode ends a character. An invalid byte
 * has length 1, which keeps the loops moving through broken input. CleanName copies the accepted
 * source bytes, while LowerCase rebuilds text through Lower and Encode.
 */
#include "platform/text/PlayerName.h"

#include <cstdint>

namespace blocks::platform {

namespace {

// Lies above 0x10FFFF, the largest value Decode accepts, so it can't collide with a decoded
// character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the code point at `pos` and its length; invalid input gives kInvalid, length 1.
char32_t Decode(std::string_view text, std::size_t pos, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    unsigned char lead = byte(0);
    // Set before the checks so that each early return leaves the caller a step of one byte; a zero
    // here would loop forever.
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t need = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (need == 0 || pos + need > text.size()) return kInvalid;
    // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
    // For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
    char32_t value = lead & (0x7F >> need);
    for (std::size_t i = 1; i < need; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return kInvalid;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Refuses longer spellings of small values: E0 80 AF would decode to 0x2F, which is "/".
    // Two-byte forms need no test because leads C0 and C1 already got a need of 0.
    bool overlong = (need == 3 && value < 0x800) || (need == 4 && value < 0x10000);
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF) return kInvalid;
    length = need;
    return value;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // In these ranges the small letter lies 32 above its capital, as with 0x410 and 0x430. 0xD7 is
    // the multiplication sign and 0x3A2 is unassigned, so both stay as they are.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs capitals with the next code point; the block shifts parity at
        // U+0139..U+0148 and U+0179..U+017E.
        bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        bool isCapital = oddCapitals ? (c % 2 == 1) : (c % 2 == 0);
        // This capital's small form lies in Latin-1, so it must leave before the pair rule turns
        // it into 0x179.
        if (c == 0x178) return 0xFF;
        return isCapital ? c + 1 : c;
    }
    return c;
}

}  // namespace

std::string CleanName(std::string_view raw, std::size_t maxCharacters) {
    std::string clean;
    std::size_t kept = 0;
    // The limit counts kept characters, not those read: "A", a control character and "B" with a
    // limit of 2 give "AB".
    for (std::size_t pos = 0, length = 0; pos < raw.size() && kept < maxCharacters; pos += length) {
        char32_t c = Decode(raw, pos, length);
        if (c == kInvalid || IsControl(c)) continue;
        clean.append(raw.substr(pos, length));
        ++kept;
    }
    return clean;
}

std::string LowerCase(std::string_view utf8) {
    std::string lower;
    // Enough for the whole result, since each mapping in Lower keeps the encoded byte length.
    lower.reserve(utf8.size());
    for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
        char32_t c = Decode(utf8, pos, length);
        if (c == kInvalid) {
            lower += utf8[pos];
        } else {
            Encode(Lower(c), lower);
        }
    }
    return lower;
}

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length, ++count) Decode(utf8, pos, length);
    return count;
}

std::size_t LastCharacterStart(std::string_view utf8) {
    std::size_t last = 0;
    for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
        // Overwritten at each character, so the final value is the last start: 1 for the bytes 61
        // C3 A9.
        last = pos;
        Decode(utf8, pos, length);
    }
    return last;
}

std::string_view FirstCharacters(std::string_view utf8, std::size_t maxCharacters) {
    std::size_t pos = 0;
    for (std::size_t count = 0, length = 0; pos < utf8.size() && count < maxCharacters; pos += length, ++count)
        Decode(utf8, pos, length);
    // The result is a view into the caller's text and must not outlive it.
    return utf8.substr(0, pos);
}

}  // namespace blocks::platform
