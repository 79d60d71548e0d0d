#pragma once
// Player names as outside text: whatever arrives (typed, stored, sent) is made valid UTF-8
// without control characters and cut to the name limit before it is checked or kept.
#include <cstddef>
#include <string>
#include <string_view>

namespace blocks::platform {

inline constexpr std::size_t kMaxNameCharacters = 20;

// Drops invalid UTF-8 sequences and control characters (C0, DEL, C1, line and paragraph
// separators), then keeps at most `maxCharacters` code points. Spaces and case are kept.
std::string CleanName(std::string_view raw, std::size_t maxCharacters = kMaxNameCharacters);

class WordFilter;

enum class NameVerdict {
    Accepted,
    Blank,              // nothing a reader could see: empty, spaces, invisible or format characters
    DirectionControls,  // embeddings, overrides or isolates that reorder what is shown
    Offensive,          // a forbidden word, however it is dressed up
};

// Whether others may be shown `name`. Direction controls are refused outright: they make the
// rankings show another word than the one checked, and can spill over the rest of a row;
// right-to-left scripts are ordered without them. Without a filter no word is forbidden.
NameVerdict JudgeName(std::string_view name, const WordFilter* filter);

// Number of code points of valid UTF-8; each invalid byte counts as one.
std::size_t CountCharacters(std::string_view utf8);
// Byte offset where the last code point starts (0 for empty text), so one whole character
// can be removed.
std::size_t LastCharacterStart(std::string_view utf8);
// The first `maxCharacters` code points.
std::string_view FirstCharacters(std::string_view utf8, std::size_t maxCharacters);

}  // namespace blocks::platform
