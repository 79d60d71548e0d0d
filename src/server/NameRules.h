#pragma once
// Which display names the service stores.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace blocks::server {

class NameRules {
public:
    static constexpr size_t kMaxCharacters = 24;

    // `offensive` sees the lower-case copy of the name, as the game's own name dialog does.
    explicit NameRules(std::function<bool(std::string_view)> offensive = {}) : _offensive(std::move(offensive)) {}

    // Why the name is refused, or nothing when it may be stored.
    std::optional<std::string> Refusal(std::string_view name) const;

private:
    std::function<bool(std::string_view)> _offensive;
};

}  // namespace blocks::server
