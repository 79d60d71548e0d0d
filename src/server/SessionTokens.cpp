/*
 * Issues and checks tokens without storing sessions: the signed text itself carries the player and
 * the expiry, and Verify recomputes the MAC with the key that Issue used.
 */
#include "server/SessionTokens.h"

#include "server/Crypto.h"

#include <charconv>

namespace blocks::server {

std::string SessionTokens::Issue(const std::string& playerId, std::int64_t nowSeconds) const {
    auto body = "v1." + playerId + "." + std::to_string(nowSeconds + kLifetimeSeconds);
    return body + "." + HmacSha256Hex(_key, body);
}

std::optional<std::string> SessionTokens::Verify(std::string_view token, std::int64_t nowSeconds) const {
    if (token.size() > 256 || !token.starts_with("v1.")) return std::nullopt;
    // Fields are found from the right, so a player id may hold dots: "v1.a.b.900.MAC" gives "a.b"
    // and 900.
    auto macAt = token.rfind('.');
    auto expiryAt = macAt > 3 ? token.rfind('.', macAt - 1) : std::string_view::npos;
    if (expiryAt == std::string_view::npos || expiryAt <= 2) return std::nullopt;
    auto body = token.substr(0, macAt);
    // Checked before the expiry is parsed, so only text signed with this key gets further.
    if (!SameSecret(token.substr(macAt + 1), HmacSha256Hex(_key, body))) return std::nullopt;
    auto expiryText = token.substr(expiryAt + 1, macAt - expiryAt - 1);
    std::int64_t expiry = 0;
    auto [end, error] = std::from_chars(expiryText.data(), expiryText.data() + expiryText.size(), expiry);
    // The expiry second itself is already too late: 900 passes at 899 and fails at 900.
    if (error != std::errc{} || end != expiryText.data() + expiryText.size() || expiry <= nowSeconds)
        return std::nullopt;
    auto player = token.substr(3, expiryAt - 3);
    if (player.empty()) return std::nullopt;
    return std::string(player);
}

}  // namespace blocks::server
