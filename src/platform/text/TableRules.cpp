#include "platform/text/TableRules.h"

#include <algorithm>

#include "platform/text/UnicodeTable.h"

namespace blocks::platform::table_rules {

namespace {

using namespace unicode_table;

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 at `pos`, as ICU reads it: a byte that cannot start a sequence,
// or the longest start of a sequence that is cut short, becomes one U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int need = 0;
    char32_t value = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;   // no overlong forms
        high = lead == 0xED ? 0x9F : high; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high; // nothing above U+10FFFF
    } else {
        return kReplacement;
    }
    for (int i = 0; i < need; ++i, low = 0x80, high = 0xBF) {
        if (pos >= text.size()) return kReplacement;
        auto next = static_cast<unsigned char>(text[pos]);
        if (next < low || next > high) return kReplacement;
        value = (value << 6) | (next & 0x3F);
        ++pos;
    }
    return value;
}

void AppendUtf8(char32_t c, std::string& out) {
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

// Calls `emit` with each code point `c` maps to in `runs`.
template <typename Emit>
void Map(std::span<const MappingRun> runs, char32_t c, Emit emit) {
    auto after = std::upper_bound(runs.begin(), runs.end(), c, [](char32_t code, const MappingRun& run) {
        return code < run.first;
    });
    if (after == runs.begin() || c - (after - 1)->first >= (after - 1)->count) {
        emit(c);
        return;
    }
    const MappingRun& run = *(after - 1);
    auto index = c - run.first;
    if (run.step) {
        emit(kPool[run.offset] + index);
        return;
    }
    for (std::size_t i = 0; i < run.size; ++i) emit(kPool[run.offset + index * run.size + i]);
}

std::uint8_t CombiningClassOf(char32_t c) {
    if (c < 0x300) return 0;
    auto found = std::lower_bound(kCombiningClasses.begin(), kCombiningClasses.end(), c,
                                  [](const CombiningClass& entry, char32_t code) { return entry.code < code; });
    return found != kCombiningClasses.end() && found->code == c ? found->value : 0;
}

// Marks between two starters in canonical order (stable by combining class), as the
// decomposition of the whole text would put them.
void OrderMarks(std::u32string& text) {
    for (std::size_t start = 0; start < text.size();) {
        if (CombiningClassOf(text[start]) == 0) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && CombiningClassOf(text[end]) != 0) ++end;
        std::stable_sort(text.begin() + start, text.begin() + end,
                         [](char32_t a, char32_t b) { return CombiningClassOf(a) < CombiningClassOf(b); });
        start = end;
    }
}

// Hangul syllables: a leading and a vowel jamo make an LV syllable, which takes a trailing one.
constexpr char32_t kSyllableBase = 0xAC00, kLeadBase = 0x1100, kVowelBase = 0x1161, kTrailBase = 0x11A7;
constexpr char32_t kLeadCount = 19, kVowelCount = 21, kTrailCount = 28, kSyllableCount = 11172;

char32_t ComposeHangul(char32_t first, char32_t second) {
    if (first >= kLeadBase && first < kLeadBase + kLeadCount && second >= kVowelBase &&
        second < kVowelBase + kVowelCount)
        return kSyllableBase + ((first - kLeadBase) * kVowelCount + (second - kVowelBase)) * kTrailCount;
    bool lvSyllable = first >= kSyllableBase && first < kSyllableBase + kSyllableCount &&
                      (first - kSyllableBase) % kTrailCount == 0;
    if (lvSyllable && second > kTrailBase && second < kTrailBase + kTrailCount) return first + (second - kTrailBase);
    return 0;
}

char32_t Compose(char32_t first, char32_t second) {
    if (char32_t syllable = ComposeHangul(first, second)) return syllable;
    auto found = std::lower_bound(kCompositions.begin(), kCompositions.end(), std::pair{first, second},
                                  [](const Composition& entry, std::pair<char32_t, char32_t> key) {
                                      return std::pair{entry.first, entry.second} < key;
                                  });
    bool hit = found != kCompositions.end() && found->first == first && found->second == second;
    return hit ? found->composite : 0;
}

// Canonical composition: a character joins the last starter when nothing between them
// blocks it (a starter, or a mark of the same or a higher class).
void ComposeInPlace(std::u32string& text) {
    constexpr std::size_t kNone = std::u32string::npos;
    std::size_t starter = kNone, kept = 0;
    for (char32_t c : text) {
        std::uint8_t combiningClass = CombiningClassOf(c);
        if (starter != kNone) {
            bool adjacent = starter + 1 == kept;
            if (adjacent || CombiningClassOf(text[kept - 1]) < combiningClass) {
                if (char32_t composite = Compose(text[starter], c)) {
                    text[starter] = composite;
                    continue;
                }
            }
        }
        if (combiningClass == 0) starter = kept;
        text[kept++] = c;
    }
    text.resize(kept);
}

CharacterClass ClassOf(char32_t c) {
    auto after = std::upper_bound(kClasses.begin(), kClasses.end(), c,
                                  [](char32_t code, const ClassRun& run) { return code < run.first; });
    return after != kClasses.begin() && c <= (after - 1)->last ? (after - 1)->value : CharacterClass::Hidden;
}

}  // namespace

// As ICU's fold: the compatibility decomposition without ignorables, composed again, then each
// character's own matching form. Composing the whole text again is what joins characters an
// ignorable kept apart (Hangul jamo, two-part vowels).
std::string FoldText(std::string_view utf8) {
    std::u32string kept;
    kept.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = NextCodePoint(utf8, pos);
        if (c < 0x80) {
            kept += c;
        } else {
            Map(kDecompositions, c, [&](char32_t part) { kept += part; });
        }
    }
    OrderMarks(kept);
    ComposeInPlace(kept);
    std::string form;
    form.reserve(kept.size());
    for (char32_t c : kept) {
        if (c < 0x80) {
            form += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        } else {
            Map(kFolds, c, [&](char32_t part) { AppendUtf8(part, form); });
        }
    }
    return form;
}

bool IsDirectionControl(char32_t c) { return ClassOf(c) == CharacterClass::DirectionControl; }

bool IsVisible(char32_t c) { return ClassOf(c) == CharacterClass::Visible; }

}  // namespace blocks::platform::table_rules
