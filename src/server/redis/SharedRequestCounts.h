#pragma once
// Requests per player and window for the rate limit, counted in this instance's memory and
// added up across instances in Redis by a flush every few dozen milliseconds. A request costs
// no round trip of its own (a player's counter lives on another slot than any leaderboard, so
// counting inside a report would cost a second one), and the instances behind one balancer
// still share one budget: each sees the others' requests within a flush.
#include "server/redis/RedisClient.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace blocks::server::redis {

class SharedRequestCounts {
public:
    SharedRequestCounts(RedisClient& client, std::chrono::milliseconds flushEvery);
    ~SharedRequestCounts();

    // Counts one request; answers the count in the window so far, every instance's that has
    // been flushed and this one's.
    std::int64_t Count(const std::string& player, std::int64_t window);
    // Adds this instance's new counts to the shared ones and reads their sums back.
    void Flush();

private:
    struct Tally {
        std::int64_t window = 0;
        std::int64_t shared = 0;    // the sum in Redis at the last flush, ours included
        std::int64_t inFlight = 0;  // sent by the flush under way
        std::int64_t pending = 0;   // not sent yet
    };

    void FlushEvery(std::chrono::milliseconds interval);

    RedisClient& _client;
    std::mutex _mutex;
    std::unordered_map<std::string, Tally> _tallies;
    std::int64_t _newestWindow = 0;
    std::condition_variable _wake;
    bool _stopping = false;
    std::thread _flusher;
};

}  // namespace blocks::server::redis
