/*
 * Makes and checks signed game ids, and draws seeds, from one key with nothing stored. Issue and
 * Verify both get the MAC from Signed, so changing the text it signs would invalidate ids already
 * handed out. The leading words "game|", "seed|" and "daily|" keep the three uses of the key from
 * hashing the same text. Verify does not judge an id's age; its caller gets the issue time.
 */
#include "server/IssuedGames.h"

#include "server/Crypto.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace blocks::server {
namespace {

constexpr std::string_view kPrefix = "g1.";
constexpr size_t kMacHex = 32;

std::string Signed(const std::string& key, const std::string& nonce, std::int64_t issued, const std::string& player) {
    return HmacSha256Hex(key, "game|" + nonce + "|" + std::to_string(issued) + "|" + player).substr(0, kMacHex);
}

bool Hex(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

}  // namespace

std::string GameTickets::Issue(const std::string& playerId, const GameTicket& ticket) const {
    return std::string(kPrefix) + ticket.nonce + "." + std::to_string(ticket.issuedSeconds) + "." +
           Signed(_key, ticket.nonce, ticket.issuedSeconds, playerId);
}

std::optional<GameTicket> GameTickets::Verify(std::string_view gameId, const std::string& playerId) const {
    if (!gameId.starts_with(kPrefix) || gameId.size() > 128) return std::nullopt;
    auto rest = gameId.substr(kPrefix.size());
    auto firstDot = rest.find('.');
    // Without a first dot the search starts at the end and finds nothing; npos + 1 would wrap to
    // 0.
    auto secondDot = rest.find('.', firstDot == std::string_view::npos ? rest.size() : firstDot + 1);
    if (firstDot == std::string_view::npos || secondDot == std::string_view::npos) return std::nullopt;
    auto nonce = rest.substr(0, firstDot);
    auto issuedText = rest.substr(firstDot + 1, secondDot - firstDot - 1);
    auto mac = rest.substr(secondDot + 1);
    if (!Hex(nonce) || mac.size() != kMacHex) return std::nullopt;
    std::int64_t issued = 0;
    auto [end, error] = std::from_chars(issuedText.data(), issuedText.data() + issuedText.size(), issued);
    // The number must fill its whole field: "12x" parses as 12 but stops at the x, so it is
    // refused.
    if (issuedText.empty() || error != std::errc{} || end != issuedText.data() + issuedText.size() || issued < 0)
        return std::nullopt;
    GameTicket ticket{std::string(nonce), issued};
    // The MAC is recomputed for the player asking, so another player's id fails here.
    if (!SameSecret(mac, Signed(_key, ticket.nonce, issued, playerId))) return std::nullopt;
    return ticket;
}

std::uint64_t GameTickets::SeedOf(const std::string& nonce) const { return SeedFrom("seed|" + nonce); }

std::uint64_t GameTickets::SeedOfDay(std::int64_t day) const { return SeedFrom("daily|" + std::to_string(day)); }

std::uint64_t GameTickets::SeedFrom(const std::string& text) const {
    auto digest = HmacSha256Hex(_key, text);
    std::uint64_t seed = 0;
    // Thirteen hex digits of four bits each, so a double holds the seed exactly.
    std::from_chars(digest.data(), digest.data() + 13, seed, 16);  // 52 bits
    return seed;
}

}  // namespace blocks::server
