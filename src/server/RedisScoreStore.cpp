/*
 * Keeps devices, players, rankings and request counts in Redis. Each operation takes a Lease,
 * which borrows a pooled Connection or opens one, and gives it back unless the call failed. A
 * report runs as one script over a sorted set and a member hash per period; Page reads both and
 * joins the names from the player keys. Answers arrive in the order the commands were queued, so a
 * call must read each one before its connection returns to the pool.
 */
#include "server/RedisScoreStore.h"

#include "server/Spans.h"

#include <hiredis/hiredis.h>

#include <cinttypes>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

namespace blocks::server {
namespace {

// KEYS: (sorted set, member hash) per period, all time first. ARGV: player, score, member,
// then one lifetime in seconds per period (0 keeps the key for good).
constexpr const char* kReportScript = R"lua(
local player, score, member = ARGV[1], tonumber(ARGV[2]), ARGV[3]
for i = 1, #KEYS, 2 do
  local ranking, members = KEYS[i], KEYS[i + 1]
  local old = redis.call('HGET', members, player)
  local keep = false
  if old then
    local oldScore = tonumber(redis.call('ZSCORE', ranking, old))
    if oldScore and oldScore >= score then keep = true else redis.call('ZREM', ranking, old) end
  end
  if not keep then
    redis.call('ZADD', ranking, score, member)
    redis.call('HSET', members, player, member)
  end
  local lifetime = tonumber(ARGV[3 + (i + 1) / 2])
  if lifetime > 0 then
    redis.call('EXPIRE', ranking, lifetime)
    redis.call('EXPIRE', members, lifetime)
  end
end
local best = redis.call('HGET', KEYS[2], player)
return {tonumber(redis.call('ZSCORE', KEYS[1], best)), redis.call('ZREVRANK', KEYS[1], best)}
)lua";

// Redis Cluster picks the slot from the text inside the braces. Devices and players each have
// their own tag, while the ranking and member keys of board `b1` share `{b:b1}`, which lets one
// script touch both.
std::string DeviceKey(const std::string& device) { return "blocks:{d:" + device + "}"; }
std::string PlayerKey(const std::string& player) { return "blocks:{p:" + player + "}"; }
std::string RankingKey(const std::string& board, const PeriodKey& period) {
    return "blocks:{b:" + board + "}:z:" + period;
}
std::string MembersKey(const std::string& board, const PeriodKey& period) {
    return "blocks:{b:" + board + "}:h:" + period;
}
std::string CountKey(const std::string& player, std::int64_t window) {
    return "blocks:{r:" + player + "}:" + std::to_string(window);
}

// Equal scores order by member, descending in a reversed range; the prefix counts down with
// time, so whoever reached the score first comes first.
constexpr size_t kMemberPrefix = 16;
// Time 0 gives the prefix 7fffffffffffffff and time 1 gives 7ffffffffffffffe, so on equal scores
// the first ranks higher. The fixed 16 digits keep text order equal to number order and let Page
// cut off the player id. `reachedAt` must not be negative, or the subtraction overflows.
std::string Member(std::int64_t reachedAt, const std::string& player) {
    char prefix[kMemberPrefix + 1];
    std::snprintf(prefix, sizeof prefix, "%016" PRIx64,
                  static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - reachedAt));
    return std::string(prefix, kMemberPrefix) + player;
}

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// Yields an empty text for nil as well, so callers cannot tell a missing key from an empty value
// here.
std::string Text(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
               ? std::string(reply->str, reply->len)
               : std::string();
}

// Ranks come as integers but sorted-set scores as strings, so both are accepted; nil throws. The
// reply must not be null.
std::int64_t Number(const redisReply* reply) {
    if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
    if (reply->type == REDIS_REPLY_STRING) return std::stoll(std::string(reply->str, reply->len));
    throw StoreError("Redis answered no number");
}

}  // namespace

class RedisScoreStore::Connection {
public:
    Connection(const std::string& host, int port) {
        timeval timeout{2, 0};
        _context = redisConnectWithTimeout(host.c_str(), port, timeout);
        if (!_context || _context->err) {
            // Copied before redisFree, since the text lives inside the context. A throwing
            // constructor runs no destructor, so the context is freed here.
            std::string reason = _context ? _context->errstr : "out of memory";
            redisFree(_context);
            _context = nullptr;
            throw StoreError("cannot reach Redis at " + host + ":" + std::to_string(port) + ": " + reason);
        }
        redisSetTimeout(_context, timeout);
    }
    ~Connection() { redisFree(_context); }

    bool Broken() const { return _context->err != 0; }

    Reply Command(const std::vector<std::string>& arguments) {
        Append(arguments);
        return Next();
    }
    // Queues a command; its answer comes from a later Next(), in order.
    void Append(const std::vector<std::string>& arguments) {
        // Explicit lengths let arguments hold spaces or zero bytes; hiredis copies them into its
        // output buffer, so they need not outlive the call.
        std::vector<const char*> parts;
        std::vector<size_t> sizes;
        for (const auto& argument : arguments) {
            parts.push_back(argument.data());
            sizes.push_back(argument.size());
        }
        if (redisAppendCommandArgv(_context, static_cast<int>(parts.size()), parts.data(), sizes.data()) != REDIS_OK)
            throw StoreError(std::string("Redis command failed: ") + _context->errstr);
    }
    Reply Next() {
        void* raw = nullptr;
        if (redisGetReply(_context, &raw) != REDIS_OK || !raw)
            throw StoreError(std::string("Redis connection failed: ") + _context->errstr);
        Reply reply(static_cast<redisReply*>(raw));
        // A NOSCRIPT error is passed on as a normal reply, because Script answers it by loading
        // the script again and Import reports it itself.
        if (reply->type == REDIS_REPLY_ERROR && !std::string_view(reply->str, reply->len).starts_with("NOSCRIPT"))
            throw StoreError("Redis refused a command: " + std::string(reply->str, reply->len));
        return reply;
    }

    // Runs the report script, loading it once per connection.
    Reply Script(const std::vector<std::string>& keys, const std::vector<std::string>& arguments) {
        AppendScript(keys, arguments);
        auto reply = Next();
        if (reply->type == REDIS_REPLY_ERROR) {  // the server lost its scripts (restart, flush)
            _scriptSha.clear();
            return Script(keys, arguments);
        }
        return reply;
    }

    void AppendScript(const std::vector<std::string>& keys, const std::vector<std::string>& arguments) {
        // Command reads its answer at once, so loading works only with nothing queued. In a batch
        // the first call loads, and later ones find the hash set.
        if (_scriptSha.empty()) _scriptSha = Text(Command({"SCRIPT", "LOAD", kReportScript}).get());
        std::vector<std::string> call{"EVALSHA", _scriptSha, std::to_string(keys.size())};
        call.insert(call.end(), keys.begin(), keys.end());
        call.insert(call.end(), arguments.begin(), arguments.end());
        Append(call);
    }

private:
    redisContext* _context = nullptr;
    std::string _scriptSha;
};

// One connection from the pool for the length of a call; a broken one is dropped.
class RedisScoreStore::Lease {
public:
    // Remembers how many exceptions are already in flight, so a lease taken during unwinding is
    // not mistaken for a failed one.
    explicit Lease(RedisScoreStore& store) : _store(store), _exceptions(std::uncaught_exceptions()) {
        {
            std::lock_guard lock(store._poolMutex);
            if (!store._idle.empty()) {
                _connection = std::move(store._idle.back());
                store._idle.pop_back();
            }
        }
        // Opened after the lock is released, so a slow connect does not hold up other calls.
        if (!_connection) _connection = std::make_unique<Connection>(store._host, store._port);
    }
    ~Lease() {
        // A call that failed half-way may leave answers unread: such a connection is not reused.
        if (!_connection || _connection->Broken() || std::uncaught_exceptions() > _exceptions) return;
        std::lock_guard lock(_store._poolMutex);
        _store._idle.push_back(std::move(_connection));
    }
    Connection* operator->() { return _connection.get(); }

private:
    RedisScoreStore& _store;
    int _exceptions;
    std::unique_ptr<Connection> _connection;
};

RedisScoreStore::RedisScoreStore(std::string host, int port) : _host(std::move(host)), _port(port) {
    _idle.push_back(std::make_unique<Connection>(_host, _port));
}

// Defined where Connection is complete, as destroying the pool's unique_ptrs requires.
RedisScoreStore::~RedisScoreStore() = default;

// SET NX answers OK only to the call that creates the key, and nil otherwise. The loser deletes
// its player key and reads the stored record: `p1 ab12` splits at the first space into player p1
// and digest ab12, so player ids must hold no space.
DeviceAccount RedisScoreStore::Register(const std::string& device, const std::string& secretDigest,
                                        const std::string& newPlayerId) {
    Lease redis(*this);
    // The player first: a lost race leaves an unused player key, never a device without one.
    redis->Command({"SET", PlayerKey(newPlayerId), "", "NX"});
    auto created = redis->Command({"SET", DeviceKey(device), newPlayerId + " " + secretDigest, "NX"});
    if (created->type == REDIS_REPLY_STATUS) return {newPlayerId, secretDigest, true};
    redis->Command({"DEL", PlayerKey(newPlayerId)});
    auto stored = Text(redis->Command({"GET", DeviceKey(device)}).get());
    auto split = stored.find(' ');
    if (split == std::string::npos) throw StoreError("a device record in Redis is damaged");
    return {stored.substr(0, split), stored.substr(split + 1), false};
}

bool RedisScoreStore::SetName(const std::string& playerId, const std::string& name) {
    Lease redis(*this);
    // XX writes only over an existing key, so an unknown player is not created and gives false.
    return redis->Command({"SET", PlayerKey(playerId), name, "XX"})->type == REDIS_REPLY_STATUS;
}

std::string RedisScoreStore::Name(const std::string& playerId) {
    Lease redis(*this);
    return Text(redis->Command({"GET", PlayerKey(playerId)}).get());
}

namespace {

// Pairs the keys the way the script walks them; the all-time period must come first, since the
// standing returned is read from the first pair.
std::vector<std::string> ReportKeys(const std::string& board, const std::vector<PeriodKey>& periods) {
    std::vector<std::string> keys;
    for (const auto& period : periods) {
        keys.push_back(RankingKey(board, period));
        keys.push_back(MembersKey(board, period));
    }
    return keys;
}

// Puts one lifetime per period after the three fixed values: for two periods, ARGV[4] belongs to
// KEYS[1] and KEYS[2], ARGV[5] to KEYS[3] and KEYS[4].
std::vector<std::string> ReportArguments(const std::vector<PeriodKey>& periods, const std::string& playerId,
                                         std::int64_t score, std::int64_t reachedAt) {
    std::vector<std::string> arguments{playerId, std::to_string(score), Member(reachedAt, playerId)};
    for (const auto& period : periods) arguments.push_back(std::to_string(PeriodLifetimeSeconds(period)));
    return arguments;
}

}  // namespace

void RedisScoreStore::Import(const std::string& board, const std::vector<PeriodKey>& periods,
                             const std::vector<ImportedScore>& scores) {
    // Bounds the unread answers: 2500 scores go out in rounds of 1000, 1000 and 500, each read
    // back before the next.
    static constexpr size_t kBatch = 1000;
    auto keys = ReportKeys(board, periods);
    Lease redis(*this);
    for (size_t start = 0; start < scores.size(); start += kBatch) {
        auto end = std::min(scores.size(), start + kBatch);
        for (size_t i = start; i < end; ++i)
            redis->AppendScript(keys, ReportArguments(periods, scores[i].playerId, scores[i].score, scores[i].reachedAt));
        // A lost script is not reloaded mid-batch; the throw also makes the Lease drop the
        // connection with its unread answers.
        for (size_t i = start; i < end; ++i)
            if (redis->Next()->type == REDIS_REPLY_ERROR) throw StoreError("Redis lost the report script");
    }
}

Standing RedisScoreStore::Report(const std::string& board, const std::vector<PeriodKey>& periods,
                                 const std::string& playerId, std::int64_t score, std::int64_t reachedAt) {
    auto keys = ReportKeys(board, periods);
    auto arguments = ReportArguments(periods, playerId, score, reachedAt);
    Lease redis(*this);
    auto reply = redis->Script(keys, arguments);
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) throw StoreError("Redis answered no standing");
    // ZREVRANK counts from 0, ranks here from 1.
    return {Number(reply->element[0]), Number(reply->element[1]) + 1};
}

RankingPage RedisScoreStore::Page(const std::string& board, const PeriodKey& period, const std::string& playerId,
                                  std::int64_t from, int count) {
    Lease redis(*this);
    auto ranking = RankingKey(board, period);
    // ZREVRANGE includes both ends, so it can return one row more than asked for: from 11 with
    // count 10 reads indexes 10 to 20, and the eleventh row only sets `more`. `from` starts at 1,
    // since a negative index would count from the end.
    auto rows = redis->Command(
        {"ZREVRANGE", ranking, std::to_string(from - 1), std::to_string(from - 1 + count), "WITHSCORES"});
    if (rows->type != REDIS_REPLY_ARRAY) throw StoreError("Redis answered no ranking");
    RankingPage page;
    for (size_t i = 0; i + 1 < rows->elements; i += 2) {
        if (static_cast<int>(page.entries.size()) == count) {
            page.more = true;
            break;
        }
        auto member = Text(rows->element[i]);
        page.entries.push_back({member.substr(kMemberPrefix), "", Number(rows->element[i + 1]),
                                from + static_cast<std::int64_t>(page.entries.size())});
    }
    // Names live with their players, one key each, so a page never spans slots in one command.
    for (const auto& entry : page.entries) redis->Append({"GET", PlayerKey(entry.playerId)});
    for (auto& entry : page.entries) entry.name = Text(redis->Next().get());

    auto member = redis->Command({"HGET", MembersKey(board, period), playerId});
    if (member->type == REDIS_REPLY_STRING) {
        auto own = Text(member.get());
        redis->Append({"ZREVRANK", ranking, own});
        redis->Append({"ZSCORE", ranking, own});
        redis->Append({"GET", PlayerKey(playerId)});
        // All three answers are read before any is judged, so none stays behind on the connection.
        // A report may replace the member after the HGET; rank and score are then nil and `self`
        // is not filled in.
        auto rank = redis->Next();
        auto score = redis->Next();
        auto name = redis->Next();
        if (rank->type == REDIS_REPLY_INTEGER && score->type == REDIS_REPLY_STRING)
            page.self = RankedEntry{playerId, Text(name.get()), Number(score.get()), rank->integer + 1};
    }
    return page;
}

std::int64_t RedisScoreStore::CountRequest(const std::string& playerId, std::int64_t window) {
    Lease redis(*this);
    auto key = CountKey(playerId, window);
    // The window is part of the key, so a new window counts from 1 while the expiry clears old
    // ones away.
    redis->Append({"INCR", key});
    redis->Append({"EXPIRE", key, "120"});
    auto count = redis->Next();
    // The EXPIRE answer must be taken off the connection too, or the next call would read it as
    // its own.
    redis->Next();
    return Number(count.get());
}

bool RedisScoreStore::Healthy() {
    try {
        // Inside the try because opening a connection can throw as well.
        Lease redis(*this);
        return Text(redis->Command({"PING"}).get()) == "PONG";
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace blocks::server
