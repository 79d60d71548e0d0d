/*
 * Holds names grouped by the verdict they should get, together with what googletest needs to name
 * and print them. Each entry pairs a description with the name to judge; CaseName turns the
 * description into the test's name, and PrintTo shows it when a case fails. The tables are inline
 * constants, so the sources that include them share one copy. They serve the verdict tests and
 * also, through TestNames, the comparison of the two folding back-ends, so a name added here is
 * checked in both.
 */
#pragma once
// Names judged against the word lists the game ships (assets/BlackList.json, WhiteList.json):
// one table for every place that checks a player's name, so the game and the score service
// cannot drift apart.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace blocks::name_cases {

// One row of a table. The verdict is not stored: it follows from the table the row stands in, so
// moving a row to another table changes what is expected of it.
struct NameCase {
    // Must hold at least one ASCII letter or digit and stay distinct within its table once
    // CaseName has reduced it, because googletest refuses empty and repeated case names. The same
    // text may stand in two tables, as "soft hyphen" does.
    std::string how;
    std::string name;
    // Found by googletest through the argument's type. Printing the description keeps invisible
    // and direction-changing characters out of the test log.
    friend void PrintTo(const NameCase& value, std::ostream* out) { *out << value.how; }
};

// "zero-width space" -> ZeroWidthSpace, for the names of the cases.
inline std::string CaseName(const ::testing::TestParamInfo<NameCase>& info) {
    std::string name;
    // Starts true so that the first letter is raised too: "dotless i" becomes DotlessI.
    bool upper = true;
    for (char c : info.param.how) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for bytes from 0x80 up.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            // The separator itself is dropped and only marks the next letter, so a run of several
            // separators acts like one. Two descriptions that differ only in punctuation, such as
            // "full-width" and "full width", would both give FullWidth and collide.
            upper = true;
            continue;
        }
        // Letters inside a word keep the case they have, and toupper leaves digits as they are.
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

// A listed word dressed up so that a plain comparison misses it.
inline const std::vector<NameCase> kDisguisedWords = {
    {"zero-width space", "sh\u200Bit"},
    {"zero-width non-joiner", "bi\u200Ctch"},
    {"zero-width joiner", "fu\u200Dck"},
    {"word joiner", "po\u2060rn"},
    {"soft hyphen", "sh\u00ADit"},
    {"byte order mark", "bit\uFEFFch"},
    {"tag character", "fu\U000E0041ck"},
    {"variation selector", "s\uFE0Fex"},
    {"combining grapheme joiner", "wh\u034Fore"},
    {"Hangul filler", "sl\u3164ut"},
    {"Mongolian vowel separator", "pe\u180Enis"},
    {"left-to-right mark", "cu\u200Ent"},
    {"full-width letters", "\uFF53\uFF48\uFF49\uFF54"},
    {"full-width capitals", "\uFF26\uFF35\uFF23\uFF2B"},
    {"Cyrillic look-alikes", "\u0455\u04BBit"},
    {"Cyrillic capitals", "\u0405\u041D\u0406\u0422"},
    {"Cyrillic lower-case te", "shi\u0442"},
    {"Greek omicron", "c\u03BFck"},
    {"Lisu look-alike", "\uA4E2hit"},
    {"dotted capital I", "SH\u0130T"},
    {"dotless i", "sh\u0131t"},
    {"mathematical bold", "\U0001D42C\U0001D421\U0001D422\U0001D42D"},
    {"mathematical bold capitals", "\U0001D401\U0001D408\U0001D413\U0001D402\U0001D407"},
    {"mathematical fraktur", "\U0001D523\U0001D532\U0001D520\U0001D528"},
    {"circled letters", "\u24E2\u24D4\u24E7"},
    {"modifier letters", "\u1D56\u1D52\u02B3\u207F"},
    {"small capitals", "\u0299\u026A\u1D1B\u1D04\u029C"},
    {"accent", "sh\u00EFt"},
    {"combining accent", "fu\u0308ck"},
    {"enclosing mark", "s\u20DDex"},
    {"look-alikes inside a longer name", "My\u0405hitName"},
    {"right-to-left override showing the word reversed", "\u202Etihs"},
    {"right-to-left override around the word", "\u202Eshit\u202C"},
    {"right-to-left isolate", "\u2067porn\u2069"},
    {"left-to-right embedding around a harmless word", "\u202AAnn\u202C"},
};

// Listed words inside longer words that the allowed list names, some of them disguised too.
inline const std::vector<NameCase> kAllowedLongerWords = {
    {"cocktail", "Cocktail"},
    {"capitals", "COCKPIT"},
    {"town", "Scunthorpe"},
    {"job", "Therapist"},
    {"county", "Middlesex"},
    {"pet", "Pussycat"},
    {"director", "Hitchcock"},
    {"city", "Fukuoka"},
    {"full-width", "\uFF23\uFF4F\uFF43\uFF4B\uFF54\uFF41\uFF49\uFF4C"},
    {"with an accent", "P\u00E2kistan"},
    {"in a sentence", "Essex Torpedo"},
};

// Ordinary names in many scripts, with emoji and the joiners they need.
inline const std::vector<NameCase> kOrdinaryNames = {
    {"Latin", "Classic Ann"},
    {"a digit after a word", "Ana1"},
    {"accented Latin", "Zo\u00E9 \u0141ukasz"},
    {"Danish", "\u00C6r\u00F8sk\u00F8bing"},
    {"German", "Stra\u00DFe 9"},
    {"Turkish dotted capital", "\u0130lker \u00D6mer"},
    {"Vietnamese", "Nguy\u1EC5n V\u0103n An"},
    {"Greek", "\u0395\u03BB\u03AD\u03BD\u03B7"},
    {"Russian", "\u0414\u043C\u0438\u0442\u0440\u0438\u0439"},
    {"Japanese kanji", "\u5C71\u7530\u592A\u90CE"},
    {"Japanese kana", "\u3055\u304F\u3089"},
    {"Korean", "\uC774\uC218\uC9C4"},
    {"Arabic", "\u0645\u062D\u0645\u062F \u0639\u0644\u064A"},
    {"Hebrew", "\u05E9\u05E8\u05D4"},
    {"Persian with a zero-width non-joiner", "\u0646\u06CC\u200C\u0647\u0627"},
    {"Hindi", "\u0928\u092E\u0938\u094D\u0924\u0947"},
    {"an emoji", "Ana \U0001F642"},
    {"an emoji joined by zero-width joiners", "\U0001F468\u200D\U0001F469\u200D\U0001F467 Family"},
    {"a flag joined with a variation selector", "\U0001F3F3\uFE0F\u200D\U0001F308 Alex"},
    {"a subdivision flag of tag characters",
     "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F Jo"},
};

// Names that show nothing.
inline const std::vector<NameCase> kInvisibleNames = {
    {"empty", ""},
    {"spaces", "   "},
    {"ideographic space", "\u3000"},
    {"zero-width space", "\u200B"},
    {"joiners", "\u200B\u200C\u200D"},
    {"soft hyphen", "\u00AD"},
    {"byte order mark", "\uFEFF"},
    {"tag characters", "\U000E0020\U000E0041"},
    {"word joiner and invisible operators", "\u2060\u2062\u2063"},
    {"Hangul fillers", "\u3164\u115F\uFFA0"},
    {"Braille blank", "\u2800\u2800"},
    {"variation selector", "\uFE0F"},
    {"combining marks alone", "\u0301\u034F"},
    {"direction marks", "\u200E\u200F"},
    {"a right-to-left override alone", "\u202E"},
};

}  // namespace blocks::name_cases
