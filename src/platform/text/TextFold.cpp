/*
 * Lower-cases pure ASCII directly; a single byte of 0x80 or above sends the whole text through the
 * Unicode fold.
 */
#include "platform/text/TextFold.h"

#include <algorithm>

#include "platform/text/UnicodeRules.h"

namespace blocks::platform {

std::string MatchingForm(std::string_view utf8) {
    // Where char is signed, such bytes are negative and would pass as ASCII without the cast.
    bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) return unicode_rules::FoldText(utf8);
    std::string form;
    form.reserve(utf8.size());
    for (char c : utf8) form += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    return form;
}

}  // namespace blocks::platform
