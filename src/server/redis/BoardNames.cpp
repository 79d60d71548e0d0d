#include "server/redis/BoardNames.h"

namespace blocks::server::redis {
namespace {

// KEYS: the player's name, its version, the boards holding a copy. ARGV: the new name.
const Script kRenameScript{R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return false end
redis.call('SET', KEYS[1], ARGV[1])
return {redis.call('INCR', KEYS[2]), redis.call('SMEMBERS', KEYS[3])}
)lua"};

// Notes the board as holding a copy, in the same step as reading what to copy, so a rename
// either sees the board or happens before the read. KEYS as above. ARGV: the board.
const Script kNameSourceScript{R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return {0, ''} end
redis.call('SADD', KEYS[3], ARGV[1])
return {tonumber(redis.call('GET', KEYS[2]) or '0'), redis.call('GET', KEYS[1])}
)lua"};

// KEYS: the board's copies. ARGV: (player, version, name) for each copy.
const Script kCopyScript{R"lua(
for i = 1, #ARGV, 3 do
  local current = redis.call('HGET', KEYS[1], ARGV[i])
  if not current or (tonumber(string.match(current, '^%d+')) or -1) < tonumber(ARGV[i + 1]) then
    redis.call('HSET', KEYS[1], ARGV[i], ARGV[i + 1] .. ' ' .. ARGV[i + 2])
  end
end
return #ARGV / 3
)lua"};

std::vector<std::string> PlayerKeys(const std::string& player) {
    auto key = BoardNames::PlayerKey(player);
    return {key, key + ":v", key + ":boards"};
}

}  // namespace

std::string BoardNames::Key(const std::string& board) { return "blocks:{b:" + board + "}:n"; }

std::string BoardNames::PlayerKey(const std::string& player) { return "blocks:{p:" + player + "}"; }

std::optional<std::string> BoardNames::FromCopy(const redisReply* copy) {
    if (IsNil(copy)) return std::nullopt;
    auto text = Text(copy);
    auto space = text.find(' ');
    return space == std::string::npos ? std::string() : text.substr(space + 1);
}

bool BoardNames::Set(const std::string& player, const std::string& name) {
    auto renamed = _client.Run(Command::Call(kRenameScript, PlayerKeys(player), {name}));
    if (Elements(renamed.get()) != 2) return false;
    auto version = std::to_string(Number(Element(renamed.get(), 0)));
    const auto* boards = Element(renamed.get(), 1);
    std::vector<Command> copies;
    for (size_t i = 0; i < Elements(boards); ++i)
        copies.push_back(Command::Call(kCopyScript, {Key(Text(Element(boards, i)))}, {player, version, name}));
    _client.RunEach(copies);
    return true;
}

std::vector<std::string> BoardNames::CopyTo(const std::string& board, const std::vector<std::string>& players) {
    std::vector<Command> sources;
    for (const auto& player : players) sources.push_back(Command::Call(kNameSourceScript, PlayerKeys(player), {board}));
    auto answers = _client.RunEach(sources);
    std::vector<std::string> names, copies;
    for (size_t i = 0; i < players.size(); ++i) {
        if (Elements(answers[i].get()) != 2) throw StoreError("Redis answered no name");
        names.push_back(Text(Element(answers[i].get(), 1)));
        copies.insert(copies.end(), {players[i], std::to_string(Number(Element(answers[i].get(), 0))), names.back()});
    }
    if (!copies.empty()) _client.Run(Command::Call(kCopyScript, {Key(board)}, copies));
    return names;
}

}  // namespace blocks::server::redis
