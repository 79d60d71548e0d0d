#pragma once
// The Unicode rules of the text functions computed with ICU: the desktop's and the server's
// back-end, and the reference the generated table is made from and checked against.
#include <string>
#include <string_view>

namespace blocks::platform::icu_rules {

// The matching form of any UTF-8 text (TextFold.h), ASCII included.
std::string FoldText(std::string_view utf8);

// Embeddings, overrides, isolates and their pops.
bool IsDirectionControl(char32_t c);
// Drawn with a width: letters, digits, spacing marks, punctuation, symbols; not the
// default-ignorable ones (Hangul fillers) nor the Braille blank.
bool IsVisible(char32_t c);
// Dropped by the fold: format characters, non-spacing and enclosing marks, default ignorables.
bool IsIgnorable(char32_t c);

}  // namespace blocks::platform::icu_rules
