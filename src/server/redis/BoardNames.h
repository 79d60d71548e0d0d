#pragma once
// Players' names copied beside each leaderboard, so a page reads its rows, the caller's own
// entry and every name in one script on the board's slot. A player's own key stays the name's
// source; each rename bumps a version there and rewrites the copies on the boards the player
// is copied to, and a copy only ever gives way to a newer version, so racing renames and
// copies end with the newest name everywhere.
#include "server/redis/RedisClient.h"

#include <optional>
#include <string>
#include <vector>

namespace blocks::server::redis {

class BoardNames {
public:
    explicit BoardNames(RedisClient& client) : _client(client) {}

    // The board's hash of copies: player -> "VERSION NAME".
    static std::string Key(const std::string& board);
    static std::string PlayerKey(const std::string& player);
    // The name a copy holds; nothing when there is no copy.
    static std::optional<std::string> FromCopy(const redisReply* copy);

    // Renames the player and every copy; false for an unknown player.
    bool Set(const std::string& player, const std::string& name);
    // Copies the players' names to the board (a player without an account gets an empty one)
    // and answers them.
    std::vector<std::string> CopyTo(const std::string& board, const std::vector<std::string>& players);

private:
    RedisClient& _client;
};

}  // namespace blocks::server::redis
