/*
 * Joins a word list into one pattern and searches folded text with it. Listed words and checked
 * text go through the same MatchingForm, which makes them comparable. The constructor compiles
 * both patterns once; IsBlocked then walks the forbidden matches from left to right until one
 * holds no allowed word.
 */
#include "platform/text/WordFilter.h"

#include <re2/re2.h>

#include "platform/text/TextFold.h"

namespace blocks::platform {

namespace {

constexpr std::string_view kLeading = "[^_ \n0-9-]*(";
constexpr std::string_view kTrailing = ")[^ \n-_0-9]*";
// Large word lists make large automata; the default budget is 8 MB.
constexpr int64_t kMaxMemory = 64 << 20;

std::unique_ptr<re2::RE2> Compile(const std::string& pattern, std::string& error) {
    if (pattern.empty()) return nullptr;
    re2::RE2::Options options;  // case-sensitive, UTF-8, one line, as the patterns expect
    options.set_log_errors(false);
    options.set_max_mem(kMaxMemory);
    auto regex = std::make_unique<re2::RE2>(pattern, options);
    if (!regex->ok()) {
        // Both patterns share one error string, so the first failure is kept.
        if (error.empty()) error = regex->error();
        return nullptr;
    }
    return regex;
}

// Where the code point after `pos` starts, so an empty match moves on by one character.
std::size_t NextCharacter(std::string_view text, std::size_t pos) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}

}  // namespace

std::string WordPattern(const std::vector<std::string>& words) {
    std::string joined;
    for (const auto& word : words) {
        std::string form = MatchingForm(word);
        // A word can fold to nothing, and an empty alternative would match everywhere.
        if (form.empty()) continue;
        if (!joined.empty()) joined += '|';
        joined += form;
    }
    if (joined.empty()) return {};
    std::string pattern;
    pattern.reserve(kLeading.size() + joined.size() + kTrailing.size());
    pattern.append(kLeading).append(joined).append(kTrailing);
    return pattern;
}

WordFilter::WordFilter(const std::string& blacklistPattern, const std::string& whitelistPattern)
    : _blacklist(Compile(blacklistPattern, _error)), _whitelist(Compile(whitelistPattern, _error)) {
    // With only the whitelist broken, the blacklist would block allowed words too, so either
    // failure turns blocking off.
    if (!_error.empty()) _blacklist.reset();
}

WordFilter::~WordFilter() = default;

bool WordFilter::IsBlocked(std::string_view text) const {
    if (text.empty() || !_blacklist) return false;
    const std::string form = MatchingForm(text);
    const std::string_view content = form;
    std::size_t pos = 0;
    // The end is still a valid start for an empty match; NextCharacter then returns size + 1,
    // which ends the loop.
    while (pos <= content.size()) {
        re2::StringPiece match;
        if (!_blacklist->Match(re2::StringPiece(content.data(), content.size()), pos, content.size(),
                               re2::RE2::UNANCHORED, &match, 1))
            return false;
        bool allowed = _whitelist && re2::RE2::PartialMatch(match, *_whitelist);
        if (!allowed) return true;
        // The match points into content, so the pointer difference is its offset: 4 bytes found at
        // 3 resume the search at 7.
        auto end = static_cast<std::size_t>(match.data() - content.data()) + match.size();
        pos = match.empty() ? NextCharacter(content, end) : end;
    }
    return false;
}

}  // namespace blocks::platform
