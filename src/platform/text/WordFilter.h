#pragma once
// Recognises offensive words in short texts such as player names. Two patterns are built
// from word lists: one finds forbidden words (stretched over the letters around them), the
// other finds allowed words that contain forbidden ones. A text is blocked when a forbidden
// match holds no allowed word. Words and texts are compared in their matching form
// (TextFold.h), so disguises and case do not hide a word. RE2 keeps every check linear in the
// length of the text. Shared by the game and the score service.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace blocks::platform {

// The pattern of a word list: the words in their matching form (so a regular-expression piece
// in a word must be written in lower case), joined with "|" in list order, not escaped, inside
// "[^_ \n0-9-]*(...)[^ \n-_0-9]*". The leading class stretches a match to the left over
// anything but underscore, space, line feed, digits and hyphen; in the trailing one "\n-_"
// is the range from line feed to underscore, so a match runs on to the right only over
// lower-case letters, the backtick, { | } ~ and everything above code 127. Empty words are
// skipped; a list without words gives the empty pattern, which matches nothing.
std::string WordPattern(const std::vector<std::string>& words);

class WordFilter {
public:
    // Either pattern may be empty (matches nothing). A pattern that does not compile leaves
    // the filter not Ok(): it then blocks nothing, and Error() says why.
    WordFilter(const std::string& blacklistPattern, const std::string& whitelistPattern);
    ~WordFilter();
    WordFilter(const WordFilter&) = delete;
    WordFilter& operator=(const WordFilter&) = delete;

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

    // True when the matching form of `text` holds a forbidden match that contains no
    // allowed word.
    bool IsBlocked(std::string_view text) const;

private:
    std::string _error;  // first: the compiles below write into it
    std::unique_ptr<re2::RE2> _blacklist;
    std::unique_ptr<re2::RE2> _whitelist;
};

}  // namespace blocks::platform
