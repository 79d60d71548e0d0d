#pragma once
// One connection to one Redis node (hiredis, blocking, with time-outs). Commands go out as
// argument vectors, so no outside text is ever parsed as part of a command.
#include "server/ScoreStore.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace blocks::server::redis {

// The node could not be reached, or the connection broke: the answer to anything sent on it
// is unknown, and the next try goes to a fresh connection.
class ConnectionLost : public StoreError {
public:
    using StoreError::StoreError;
};

struct ReplyDeleter {
    void operator()(redisReply* reply) const;
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

using Arguments = std::vector<std::string>;

class RedisConnection {
public:
    // Throws ConnectionLost when the node does not accept the connection in time.
    RedisConnection(const std::string& host, int port);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    bool Broken() const;
    // Queues a command; its answer comes from a later Next(), in order.
    void Append(const Arguments& arguments);
    // The next answer, error replies included; throws ConnectionLost when none comes.
    Reply Next();
    Reply Command(const Arguments& arguments);

private:
    redisContext* _context = nullptr;
};

// Reading answers.
bool IsError(const redisReply* reply);
std::string_view ErrorText(const redisReply* reply);
// The text of a string or status answer; empty for anything else.
std::string Text(const redisReply* reply);
bool IsNil(const redisReply* reply);
// An integer answer, or a string holding one; throws StoreError for anything else.
std::int64_t Number(const redisReply* reply);
size_t Elements(const redisReply* reply);  // 0 unless an array
const redisReply* Element(const redisReply* reply, size_t index);

}  // namespace blocks::server::redis
