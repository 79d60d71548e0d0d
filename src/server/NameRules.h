#pragma once
// Which display names the service stores: the game's own rules (platform/text), refused
// rather than silently mended, since the player should learn why.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace blocks::platform {
class WordFilter;
}

namespace blocks::server {

class NameRules {
public:
    // Without a filter only the form of a name is checked.
    explicit NameRules(std::shared_ptr<const platform::WordFilter> filter = nullptr) : _filter(std::move(filter)) {}

    // The word lists the game ships (JSON arrays of words) in `folder`; a missing or damaged
    // list is logged and leaves the filter out.
    static NameRules FromWordLists(const std::string& blacklistPath, const std::string& whitelistPath);

    // Why the name is refused, or nothing when it may be stored.
    std::optional<std::string> Refusal(std::string_view name) const;

private:
    std::shared_ptr<const platform::WordFilter> _filter;
};

}  // namespace blocks::server
