#pragma once
// Game ids and seeds. An id is "g1.NONCE.ISSUED.MAC", the MAC an HMAC-SHA256 under the server
// key of the nonce, the issue time and the player, so an id works only for the player it was
// issued to and tells its own age. A seed is drawn from the key and the nonce (or, for the
// day's challenge, the date), so nobody can know it before the service hands it out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace blocks::server {

struct GameTicket {
    std::string nonce;
    std::int64_t issuedSeconds = 0;
};

class GameTickets {
public:
    explicit GameTickets(std::string key) : _key(std::move(key)) {}

    std::string Issue(const std::string& playerId, const GameTicket& ticket) const;
    // The ticket of a well-formed id issued to this player; none for a forged or another's.
    std::optional<GameTicket> Verify(std::string_view gameId, const std::string& playerId) const;
    // A seed below 2^53 for a game, and the one seed of a day (days since the epoch, UTC).
    std::uint64_t SeedOf(const std::string& nonce) const;
    std::uint64_t SeedOfDay(std::int64_t day) const;

private:
    std::uint64_t SeedFrom(const std::string& text) const;
    std::string _key;
};

}  // namespace blocks::server
