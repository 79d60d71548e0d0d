/*
 * Gathers the inputs for comparing the two folding back-ends: single code points encoded as UTF-8,
 * the words of a JSON list, and the names used across the name tests.
 */
#include "TextCorpus.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "ShippedListNames.h"

namespace blocks::text_corpus {

// U+00E9 lies below 0x800, so it becomes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. Surrogates and
// values above U+10FFFF are not checked for; callers must leave them out.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

std::vector<std::string> ReadWordList(const std::string& path) {
    std::ifstream file(path);
    // Throws if the file cannot be read, is not JSON, or is not an array of strings.
    return nlohmann::json::parse(file).get<std::vector<std::string>>();
}

std::vector<std::string> TestNames() {
    // The last two entries are invalid UTF-8, given with explicit lengths.
    std::vector<std::string> names = {
        "Ann", "Badge", "\u05E9\u05E8\u05D4 7", " \u200B\u00AD\u3164", "b\u200Bad", "\u0431ad", "\u202Edab",
        "Ann\u2066\u2069", "\u00C9VIL", "Devil\u00EDsh", "\u00E9vil", "e\u0301vil", "\uFF45\uFF56\uFF49\uFF4C",
        "ev\u0130l", "DEVIL\u00CDSH", "bad\u00E9", "\u00E9bad", "\u00C4\u00D6\u00FC \u540D\u524D \U0001F642",
        std::string("\xff" "bad\xc3", 5), std::string("\xff\xfe\xc0", 3)};
    for (const auto* cases : {&name_cases::kDisguisedWords, &name_cases::kAllowedLongerWords,
                              &name_cases::kOrdinaryNames, &name_cases::kInvisibleNames})
        for (const auto& nameCase : *cases) names.push_back(nameCase.name);
    return names;
}

}  // namespace blocks::text_corpus
