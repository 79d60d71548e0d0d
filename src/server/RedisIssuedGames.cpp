// Issued games in Redis: every key of one player's games carries the player's hash tag, so a
// settlement and the player's verified total change together in one script on one slot.
// The client may send a script twice when a connection breaks: both scripts answer a second
// run as they answered the first.
#include "server/RedisScoreStore.h"

#include "server/Crypto.h"
#include "server/redis/RedisClient.h"

namespace blocks::server {
namespace {

using redis::Command;
using redis::Script;

// Long enough for any game lifetime the service is given; a settled game stays known as
// long as its signed id is accepted.
constexpr const char* kKeepSeconds = "2592000";

// KEYS: game hash, once key. ARGV: board, seed, issued, keep seconds, whether the once key counts.
const Script kIssueScript{R"lua(
local known = redis.call('HGET', KEYS[1], 'ranked')
if known then return tonumber(known) end
local ranked = 1
if ARGV[5] == '1' and not redis.call('SET', KEYS[2], '1', 'NX', 'EX', ARGV[4]) then ranked = 0 end
redis.call('HSET', KEYS[1], 'board', ARGV[1], 'seed', ARGV[2], 'issued', ARGV[3], 'ranked', ranked, 'settled', 0)
redis.call('EXPIRE', KEYS[1], ARGV[4])
return ranked
)lua"};

// KEYS: game hash, the player's total. ARGV: score, whether it counts, this settlement's own
// token. The new total, or nil when another settlement came first.
const Script kSettleScript{R"lua(
local settled = redis.call('HGET', KEYS[1], 'settled')
if settled ~= '0' then
  if settled == ARGV[3] then return tonumber(redis.call('GET', KEYS[2]) or '0') end
  return false
end
redis.call('HSET', KEYS[1], 'settled', ARGV[3], 'score', ARGV[1])
if ARGV[2] == '1' then return redis.call('INCRBY', KEYS[2], ARGV[1]) end
return tonumber(redis.call('GET', KEYS[2]) or '0')
)lua"};

std::string PlayerTag(const std::string& player) { return "blocks:{p:" + player + "}"; }
std::string GameKey(const std::string& player, const std::string& gameId) {
    return PlayerTag(player) + ":g:" + gameId;
}
std::string OnceKey(const std::string& player, const std::string& board, const std::string& once) {
    return PlayerTag(player) + ":once:" + board + ":" + once;
}
std::string TotalKey(const std::string& player) { return PlayerTag(player) + ":total"; }

}  // namespace

IssuedGame RedisScoreStore::IssueGame(IssuedGame game, const std::string& onceKey) {
    auto reply = _client->Run(Command::Call(
        kIssueScript, {GameKey(game.playerId, game.gameId), OnceKey(game.playerId, game.board, onceKey)},
        {game.board, std::to_string(game.seed), std::to_string(game.issuedAt), kKeepSeconds,
         onceKey.empty() ? "0" : "1"}));
    game.ranked = redis::Number(reply.get()) == 1;
    return game;
}

bool RedisScoreStore::HasOnceGame(const std::string& playerId, const std::string& board, const std::string& onceKey) {
    auto key = OnceKey(playerId, board, onceKey);
    return redis::Number(_client->Run({key, {"EXISTS", key}}).get()) == 1;
}

std::optional<IssuedGame> RedisScoreStore::FindGame(const std::string& playerId, const std::string& gameId) {
    auto key = GameKey(playerId, gameId);
    auto reply = _client->Run({key, {"HMGET", key, "board", "seed", "issued", "ranked", "settled"}});
    if (redis::Elements(reply.get()) != 5) throw StoreError("Redis answered no game");
    std::vector<std::string> fields;
    for (size_t i = 0; i < 5; ++i) {
        const auto* field = redis::Element(reply.get(), i);
        if (redis::IsNil(field)) return std::nullopt;
        fields.push_back(redis::Text(field));
    }
    try {
        return IssuedGame{gameId,           playerId,        fields[0], std::stoull(fields[1]), std::stoll(fields[2]),
                          fields[3] == "1", fields[4] != "0"};
    } catch (const std::exception&) {
        throw StoreError("Redis holds a damaged issued game");
    }
}

std::optional<std::int64_t> RedisScoreStore::SettleGame(const std::string& playerId, const std::string& gameId,
                                                        std::int64_t score, bool counted) {
    auto reply = _client->Run(Command::Call(kSettleScript, {GameKey(playerId, gameId), TotalKey(playerId)},
                                            {std::to_string(score), counted ? "1" : "0", "s" + RandomHex(8)}));
    if (redis::IsNil(reply.get())) return std::nullopt;
    return redis::Number(reply.get());
}

}  // namespace blocks::server
