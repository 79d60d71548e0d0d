#pragma once
// The form in which the word filter compares texts and listed words, so that a word is found
// however it is dressed: compatibility forms (full-width, mathematical, circled letters) become
// plain letters, invisible and format characters and accents are dropped, letters that look
// like Latin ones become those, and case is folded. Only for matching: a name is kept as typed.
#include <string>
#include <string_view>

namespace blocks::platform {

// The matching form of UTF-8 text (invalid bytes count as U+FFFD). Text in ASCII only is
// just lower-cased, so digits, underscores and hyphens keep ending a match where they did.
std::string MatchingForm(std::string_view utf8);

}  // namespace blocks::platform
