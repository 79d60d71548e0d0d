#pragma once
// One connection to one Redis node shared by many threads: each caller's commands go out
// together, behind whatever other callers queued, and a reader thread hands the answers back
// in the order they were sent. Callers waiting on one node no longer each hold a socket and
// make a round trip of their own: the node reads and answers many commands per wake-up.
// Whoever finds the connection idle writes everything queued so far, so a command costs no
// hand-over to a writer thread.
#include "server/redis/RedisConnection.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace blocks::server::redis {

class PipelinedConnection {
public:
    // Throws ConnectionLost when the node does not accept the connection in time.
    PipelinedConnection(const std::string& host, int port);
    ~PipelinedConnection();
    PipelinedConnection(const PipelinedConnection&) = delete;
    PipelinedConnection& operator=(const PipelinedConnection&) = delete;

    // Sends the commands, next to each other on the wire, and answers their replies in order,
    // error replies included. When the connection breaks before every reply came (or it was
    // broken already), the future throws ConnectionLost: no caller ever gets a reply that was
    // not the answer to its own command.
    std::future<std::vector<Reply>> Send(const std::vector<const Arguments*>& commands);
    std::vector<Reply> Exchange(const std::vector<const Arguments*>& commands) { return Send(commands).get(); }
    Reply Command(const Arguments& arguments) { return std::move(Exchange({&arguments}).front()); }

    bool Broken() const;

private:
    struct Waiting {
        size_t expected = 0;
        std::vector<Reply> replies;
        std::promise<std::vector<Reply>> answer;
        std::chrono::steady_clock::time_point sentAt;
    };

    void WriteQueued(std::unique_lock<std::mutex>& lock);
    void ReadReplies();
    // Hands the complete replies to their callers; false once the connection is broken.
    bool Deliver(std::vector<Reply>& replies);
    bool Overdue();
    void Break(const std::string& reason);

    std::string _node;
    redisContext* _context = nullptr;
    mutable std::mutex _mutex;
    std::string _outbox;           // queued bytes, in the order of `_waiting`
    std::deque<Waiting> _waiting;  // callers, in the order their commands were queued
    std::chrono::steady_clock::time_point _lastAnswer;
    bool _writing = false;
    std::atomic<bool> _broken{false};
    std::thread _reader;
};

}  // namespace blocks::server::redis
