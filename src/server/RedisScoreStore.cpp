#include "server/RedisScoreStore.h"

#include "server/Spans.h"
#include "server/redis/BoardNames.h"
#include "server/redis/RedisClient.h"
#include "server/redis/SharedRequestCounts.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace blocks::server {
namespace {

using redis::Command;
using redis::Element;
using redis::Elements;
using redis::IsNil;
using redis::Number;
using redis::Script;
using redis::Text;

// A player's entries in the board's periods live in one field of the board's player hash
// ("PERIOD BEST PREFIX;" each, the two newest periods of each span), so a report reads one
// field and, unless the score is a new best, ranks one member. A week or day ranking is given
// its lifetime once, by the first report that opens it, not renewed by every report. Earlier
// versions kept a member hash per period; a player's first report in a period still looks there.
// KEYS: the board's players, then per period its ranking and its earlier member hash.
// ARGV: player, score, member prefix, then per period its key and its lifetime in seconds
// (0: for good).
const Script kReportScript{R"lua(
local players, player, score, prefix = KEYS[1], ARGV[1], tonumber(ARGV[2]), ARGV[3]
local function span(period) return string.match(period, '^%a+') end
local function ordinal(period) return tonumber(string.match(period, '-?%d+$')) or 0 end
local entries = {}
local packed = redis.call('HGET', players, player)
if packed then
  for period, best, at in string.gmatch(packed, '(%S+) (%S+) (%S+);') do
    entries[#entries + 1] = {period = period, best = tonumber(best), at = at}
  end
end
local function find(period)
  for _, entry in ipairs(entries) do if entry.period == period then return entry end end
end
local function newerThan(period)
  local count = 0
  for _, entry in ipairs(entries) do
    if span(entry.period) == span(period) and ordinal(entry.period) > ordinal(period) then count = count + 1 end
  end
  return count
end
local changed, standing = false, nil
for i = 1, (#KEYS - 1) / 2 do
  local ranking, earlier = KEYS[2 * i], KEYS[2 * i + 1]
  local period, lifetime = ARGV[2 + 2 * i], tonumber(ARGV[3 + 2 * i])
  local entry = find(period)
  -- A period older than the two newest of its span (a very late clock) is left as it is.
  if not entry and newerThan(period) < 2 then
    local old = redis.call('HGET', earlier, player)
    local oldBest = old and redis.call('ZSCORE', ranking, old)
    entry = {period = period, best = oldBest and tonumber(oldBest), at = oldBest and string.sub(old, 1, 16)}
    entries[#entries + 1] = entry
    changed = true
    if not entry.best or entry.best < score then
      if entry.best then redis.call('ZREM', ranking, old) end
      redis.call('ZADD', ranking, score, prefix .. player)
      entry.best, entry.at = score, prefix
    end
    if lifetime > 0 and redis.call('TTL', ranking) < 0 then redis.call('EXPIRE', ranking, lifetime) end
  elseif entry and entry.best < score then
    redis.call('ZREM', ranking, entry.at .. player)
    redis.call('ZADD', ranking, score, prefix .. player)
    entry.best, entry.at = score, prefix
    changed = true
  end
  if i == 1 then standing = entry end
end
local member = standing.at .. player
local rank = redis.call('ZREVRANK', KEYS[2], member)
if not rank then -- the ranking lost the entry (evicted, deleted): it comes back
  redis.call('ZADD', KEYS[2], standing.best, member)
  rank = redis.call('ZREVRANK', KEYS[2], member)
end
if changed then
  table.sort(entries, function(a, b)
    if span(a.period) ~= span(b.period) then return span(a.period) < span(b.period) end
    return ordinal(a.period) > ordinal(b.period)
  end)
  local parts, kept = {}, {}
  for _, entry in ipairs(entries) do
    local of = span(entry.period)
    kept[of] = (kept[of] or 0) + 1
    if kept[of] <= 2 then
      parts[#parts + 1] = entry.period .. ' ' .. string.format('%.17g', entry.best) .. ' ' .. entry.at .. ';'
    end
  end
  redis.call('HSET', players, player, table.concat(parts))
end
return {standing.best, rank}
)lua"};

// The page's rows, the caller's own rank and score, and the names of both, read together.
// KEYS: the period's ranking, the board's players, the period's earlier member hash, the
// board's names. ARGV: first and last index, player, period.
const Script kPageScript{R"lua(
local rows = redis.call('ZREVRANGE', KEYS[1], ARGV[1], ARGV[2], 'WITHSCORES')
local member = false
local packed = redis.call('HGET', KEYS[2], ARGV[3])
if packed then
  for period, _, at in string.gmatch(packed, '(%S+) (%S+) (%S+);') do
    if period == ARGV[4] then member = at .. ARGV[3] end
  end
end
if not member then member = redis.call('HGET', KEYS[3], ARGV[3]) end
local rank = member and redis.call('ZREVRANK', KEYS[1], member)
local best = rank and redis.call('ZSCORE', KEYS[1], member)
local players = {}
for i = 1, #rows, 2 do players[#players + 1] = string.sub(rows[i], 17) end
if rank then players[#players + 1] = ARGV[3] end
local names = #players > 0 and redis.call('HMGET', KEYS[4], unpack(players)) or {}
return {rows, rank, best, names}
)lua"};

std::string DeviceKey(const std::string& device) { return "blocks:{d:" + device + "}"; }
std::string PlayerKey(const std::string& player) { return redis::BoardNames::PlayerKey(player); }
std::string PlayersKey(const std::string& board) { return "blocks:{b:" + board + "}:p"; }
std::string RankingKey(const std::string& board, const PeriodKey& period) {
    return "blocks:{b:" + board + "}:z:" + period;
}
std::string EarlierMembersKey(const std::string& board, const PeriodKey& period) {
    return "blocks:{b:" + board + "}:h:" + period;
}

// Equal scores order by member, descending in a reversed range; the prefix counts down with
// time, so whoever reached the score first comes first.
constexpr size_t kMemberPrefix = 16;
std::string MemberPrefix(std::int64_t reachedAt) {
    char prefix[kMemberPrefix + 1];
    std::snprintf(prefix, sizeof prefix, "%016" PRIx64,
                  static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - reachedAt));
    return std::string(prefix, kMemberPrefix);
}

std::vector<std::string> ReportKeys(const std::string& board, const std::vector<PeriodKey>& periods) {
    std::vector<std::string> keys{PlayersKey(board)};
    for (const auto& period : periods) {
        keys.push_back(RankingKey(board, period));
        keys.push_back(EarlierMembersKey(board, period));
    }
    return keys;
}

Command ReportCommand(const std::vector<std::string>& keys, const std::vector<PeriodKey>& periods,
                      const std::string& playerId, std::int64_t score, std::int64_t reachedAt) {
    std::vector<std::string> arguments{playerId, std::to_string(score), MemberPrefix(reachedAt)};
    for (const auto& period : periods) {
        arguments.push_back(period);
        arguments.push_back(std::to_string(PeriodLifetimeSeconds(period)));
    }
    return Command::Call(kReportScript, keys, arguments);
}

}  // namespace

RedisScoreStore::RedisScoreStore(std::string host, int port)
    : _client(std::make_unique<redis::RedisClient>(host, port)),
      _counts(std::make_unique<redis::SharedRequestCounts>(*_client, std::chrono::milliseconds(50))) {}

// Defined where Connection is complete, as destroying the pool's unique_ptrs requires.
RedisScoreStore::~RedisScoreStore() = default;

bool RedisScoreStore::Clustered() const { return _client->Clustered(); }

DeviceAccount RedisScoreStore::Register(const std::string& device, const std::string& secretDigest,
                                        const std::string& newPlayerId) {
    // The player first: a lost race leaves an unused player key, never a device without one.
    auto player = PlayerKey(newPlayerId), deviceKey = DeviceKey(device);
    _client->Run({player, {"SET", player, "", "NX"}});
    if (!IsNil(_client->Run({deviceKey, {"SET", deviceKey, newPlayerId + " " + secretDigest, "NX"}}).get()))
        return {newPlayerId, secretDigest, true};
    auto stored = Text(_client->Run({deviceKey, {"GET", deviceKey}}).get());
    auto split = stored.find(' ');
    if (split == std::string::npos) throw StoreError("a device record in Redis is damaged");
    auto account = DeviceAccount{stored.substr(0, split), stored.substr(split + 1), false};
    // A first try whose answer was lost on the way made this very account.
    if (account.playerId == newPlayerId) return {newPlayerId, account.secretDigest, true};
    _client->Run({player, {"DEL", player}});
    return account;
}

bool RedisScoreStore::SetName(const std::string& playerId, const std::string& name) {
    return redis::BoardNames(*_client).Set(playerId, name);
}

std::string RedisScoreStore::Name(const std::string& playerId) {
    auto key = PlayerKey(playerId);
    return Text(_client->Run({key, {"GET", key}}).get());
}

Standing RedisScoreStore::Report(const std::string& board, const std::vector<PeriodKey>& periods,
                                 const std::string& playerId, std::int64_t score, std::int64_t reachedAt) {
    auto reply = _client->Run(ReportCommand(ReportKeys(board, periods), periods, playerId, score, reachedAt));
    if (Elements(reply.get()) != 2) throw StoreError("Redis answered no standing");
    return {Number(Element(reply.get(), 0)), Number(Element(reply.get(), 1)) + 1};
}

void RedisScoreStore::Import(const std::string& board, const std::vector<PeriodKey>& periods,
                             const std::vector<ImportedScore>& scores) {
    static constexpr size_t kBatch = 1000;
    auto keys = ReportKeys(board, periods);
    for (size_t start = 0; start < scores.size(); start += kBatch) {
        std::vector<Command> batch;
        for (size_t i = start; i < std::min(scores.size(), start + kBatch); ++i)
            batch.push_back(ReportCommand(keys, periods, scores[i].playerId, scores[i].score, scores[i].reachedAt));
        _client->RunEach(batch);
    }
}

RankingPage RedisScoreStore::Page(const std::string& board, const PeriodKey& period, const std::string& playerId,
                                  std::int64_t from, int count) {
    // One row past the page says whether more follow.
    auto reply = _client->Run(Command::Call(kPageScript,
                                            {RankingKey(board, period), PlayersKey(board),
                                             EarlierMembersKey(board, period), redis::BoardNames::Key(board)},
                                            {std::to_string(from - 1), std::to_string(from - 1 + count), playerId, period}));
    if (Elements(reply.get()) != 4) throw StoreError("Redis answered no ranking");
    const auto *rows = Element(reply.get(), 0), *names = Element(reply.get(), 3);
    RankingPage page;
    for (size_t i = 0; i + 1 < Elements(rows); i += 2) {
        if (static_cast<int>(page.entries.size()) == count) {
            page.more = true;
            break;
        }
        auto member = Text(Element(rows, i));
        if (member.size() < kMemberPrefix) throw StoreError("a ranking in Redis holds a damaged member");
        page.entries.push_back({member.substr(kMemberPrefix), "", Number(Element(rows, i + 1)),
                                from + static_cast<std::int64_t>(page.entries.size())});
    }
    const auto *rank = Element(reply.get(), 1), *best = Element(reply.get(), 2);
    if (!IsNil(rank) && !IsNil(best)) page.self = RankedEntry{playerId, "", Number(best), Number(rank) + 1};

    // Names not copied to the board yet (new to it since their last rename, or ranked before
    // names were copied) are copied now; every later page finds them.
    std::vector<RankedEntry*> named;
    for (auto& entry : page.entries) named.push_back(&entry);
    if (page.self) named.push_back(&*page.self);
    if (Elements(names) < named.size()) throw StoreError("Redis answered too few names");
    std::vector<std::string> uncopied;
    std::vector<RankedEntry*> unnamed;
    for (size_t i = 0; i < named.size(); ++i) {
        if (auto name = redis::BoardNames::FromCopy(Element(names, i))) {
            named[i]->name = *name;
        } else {
            uncopied.push_back(named[i]->playerId);
            unnamed.push_back(named[i]);
        }
    }
    if (!uncopied.empty()) {
        auto copied = redis::BoardNames(*_client).CopyTo(board, uncopied);
        for (size_t i = 0; i < unnamed.size(); ++i) unnamed[i]->name = copied[i];
    }
    return page;
}

std::int64_t RedisScoreStore::CountRequest(const std::string& playerId, std::int64_t window) {
    return _counts->Count(playerId, window);
}

bool RedisScoreStore::Healthy() { return _client->Healthy(); }

}  // namespace blocks::server
