/*
 * Counts requests in memory and settles them with Redis in the background. Count() only touches a
 * tally under the mutex, while the flusher thread marks pending counts as in flight, sends them
 * with the mutex released and locks again to store the sums. A tally can change in that gap, so
 * each answer is matched to its player and window before use.
 */
#include "server/redis/SharedRequestCounts.h"

#include <vector>

namespace blocks::server::redis {
namespace {

// A window is a minute; its counter outlives it a little for instances with late clocks.
constexpr int kCounterLifetimeSeconds = 120;

std::string CountKey(const std::string& player, std::int64_t window) {
    // Redis Cluster hashes only the text in braces, so a player's windows share one slot: player
    // "7" in window 5 gives "blocks:{r:7}:5".
    return "blocks:{r:" + player + "}:" + std::to_string(window);
}

}  // namespace

// The thread starts here and uses the other members, so _flusher has to stay the last one
// declared.
SharedRequestCounts::SharedRequestCounts(RedisClient& client, std::chrono::milliseconds flushEvery)
    : _client(client), _flusher([this, flushEvery] { FlushEvery(flushEvery); }) {}

SharedRequestCounts::~SharedRequestCounts() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _flusher.join();
}

std::int64_t SharedRequestCounts::Count(const std::string& player, std::int64_t window) {
    std::lock_guard lock(_mutex);
    if (window > _newestWindow) _newestWindow = window;
    auto& tally = _tallies[player];
    // Another window starts from zero; counts of the previous one that were not sent yet go with
    // it.
    if (tally.window != window) tally = Tally{window};
    ++tally.pending;
    return tally.shared + tally.inFlight + tally.pending;
}

void SharedRequestCounts::Flush() {
    struct Sent {
        std::string player;
        std::int64_t window;
    };
    std::vector<Sent> sent;
    std::vector<Command> commands;
    {
        std::lock_guard lock(_mutex);
        for (auto entry = _tallies.begin(); entry != _tallies.end();) {
            auto& [player, tally] = *entry;
            if (tally.pending == 0 && tally.inFlight == 0 && tally.window < _newestWindow) {
                entry = _tallies.erase(entry);
                continue;
            }
            if (tally.pending > 0 && tally.inFlight == 0) {
                auto key = CountKey(player, tally.window);
                commands.push_back({key, {"INCRBY", key, std::to_string(tally.pending)}});
                commands.push_back({key, {"EXPIRE", key, std::to_string(kCounterLifetimeSeconds)}});
                sent.push_back({player, tally.window});
                tally.inFlight = tally.pending;
                tally.pending = 0;
            }
            ++entry;
        }
    }
    if (commands.empty()) return;
    std::vector<Reply> replies;
    try {
        replies = _client.RunEach(commands);
    } catch (const StoreError&) {
        // Redis is away: the counts stay this instance's own until a flush goes through.
    }
    std::lock_guard lock(_mutex);
    for (size_t i = 0; i < sent.size(); ++i) {
        auto tally = _tallies.find(sent[i].player);
        if (tally == _tallies.end() || tally->second.window != sent[i].window) continue;
        auto& counted = tally->second;
        try {
            if (replies.empty()) throw StoreError("not flushed");
            // Each entry sent two commands, so its INCRBY sum is at 2 * i: the third player's is
            // reply 4.
            counted.shared = Number(replies[2 * i].get());
        } catch (const StoreError&) {
            // With 3 in flight and 2 counted since, 5 are pending for the next flush.
            counted.pending += counted.inFlight;
        }
        counted.inFlight = 0;
    }
}

void SharedRequestCounts::FlushEvery(std::chrono::milliseconds interval) {
    std::unique_lock lock(_mutex);
    while (!_wake.wait_for(lock, interval, [this] { return _stopping; })) {
        // Flush() locks the same non-recursive mutex, so holding it here would deadlock.
        lock.unlock();
        Flush();
        lock.lock();
    }
}

}  // namespace blocks::server::redis
