/*
 * Wraps a blocking hiredis connection to one node and the helpers that read replies. Command
 * queues its arguments with Append and takes the answer with Next. A broken connection throws
 * ConnectionLost, while an error reply comes back as an ordinary reply for the caller to test with
 * IsError.
 */
#include "server/redis/RedisConnection.h"

#include <hiredis/hiredis.h>

#include <charconv>

namespace blocks::server::redis {
namespace {

constexpr timeval kTimeout{2, 0};

}  // namespace

void ReplyDeleter::operator()(redisReply* reply) const { freeReplyObject(reply); }

RedisConnection::RedisConnection(const std::string& host, int port) {
    _context = redisConnectWithTimeout(host.c_str(), port, kTimeout);
    if (!_context || _context->err) {
        std::string reason = _context ? _context->errstr : "out of memory";
        // The destructor does not run when a constructor throws, so the context is freed here,
        // after its error text has been copied out.
        redisFree(_context);
        _context = nullptr;
        throw ConnectionLost("cannot reach Redis at " + host + ":" + std::to_string(port) + ": " + reason);
    }
    // The timeout given above covers only connecting; this one limits later reads and writes.
    redisSetTimeout(_context, kTimeout);
}

RedisConnection::~RedisConnection() { redisFree(_context); }

bool RedisConnection::Broken() const { return _context->err != 0; }

void RedisConnection::Append(const Arguments& arguments) {
    std::vector<const char*> parts;
    std::vector<size_t> sizes;
    parts.reserve(arguments.size());
    sizes.reserve(arguments.size());
    for (const auto& argument : arguments) {
        parts.push_back(argument.data());
        sizes.push_back(argument.size());
    }
    // The explicit sizes let arguments hold zero bytes. This only fills the output buffer, and
    // redisGetReply in Next sends it.
    if (redisAppendCommandArgv(_context, static_cast<int>(parts.size()), parts.data(), sizes.data()) != REDIS_OK)
        throw ConnectionLost(std::string("Redis command failed: ") + _context->errstr);
}

Reply RedisConnection::Next() {
    void* raw = nullptr;
    if (redisGetReply(_context, &raw) != REDIS_OK || !raw)
        throw ConnectionLost(std::string("Redis connection failed: ") + _context->errstr);
    return Reply(static_cast<redisReply*>(raw));
}

Reply RedisConnection::Command(const Arguments& arguments) {
    Append(arguments);
    return Next();
}

bool IsError(const redisReply* reply) { return reply->type == REDIS_REPLY_ERROR; }

std::string_view ErrorText(const redisReply* reply) {
    return IsError(reply) ? std::string_view(reply->str, reply->len) : std::string_view();
}

// Null, nil, integer and error replies give an empty string, the same as an empty value, so
// callers who care must test first.
std::string Text(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
               ? std::string(reply->str, reply->len)
               : std::string();
}

bool IsNil(const redisReply* reply) { return reply->type == REDIS_REPLY_NIL; }

std::int64_t Number(const redisReply* reply) {
    if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
    std::int64_t value = 0;
    if (reply->type == REDIS_REPLY_STRING) {
        // The whole string must be a number: "42" gives 42, while "42a" and "" throw.
        auto [end, error] = std::from_chars(reply->str, reply->str + reply->len, value);
        if (error == std::errc{} && end == reply->str + reply->len) return value;
    }
    throw StoreError("Redis answered no number");
}

size_t Elements(const redisReply* reply) { return reply->type == REDIS_REPLY_ARRAY ? reply->elements : 0; }

// `index` must be below Elements(reply), which is 0 for anything but an array, so checking the
// count first also covers nil and errors.
const redisReply* Element(const redisReply* reply, size_t index) { return reply->element[index]; }

}  // namespace blocks::server::redis
