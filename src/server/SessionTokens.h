#pragma once
// Session tokens: "v1.PLAYER.EXPIRY.MAC", the MAC an HMAC-SHA256 of the rest under the server key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace blocks::server {

class SessionTokens {
public:
    static constexpr std::int64_t kLifetimeSeconds = 30 * 86'400;

    explicit SessionTokens(std::string key) : _key(std::move(key)) {}

    std::string Issue(const std::string& playerId, std::int64_t nowSeconds) const;
    // The player id of a well-formed, authentic and unexpired token.
    std::optional<std::string> Verify(std::string_view token, std::int64_t nowSeconds) const;

private:
    std::string _key;
};

}  // namespace blocks::server
