/*
 * Turns callers' commands into one byte stream and matches the replies to their callers purely by
 * position. Send queues a batch's bytes in `_outbox` and its promise in `_waiting` under one lock,
 * and a caller that finds nobody writing drains the outbox. The reader thread parses replies, and
 * Deliver fulfils the front promise once its batch is complete. A failed send, a failed read or a
 * late answer ends in Break, which is final for the connection.
 */
#include "server/redis/PipelinedConnection.h"

#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace blocks::server::redis {
namespace {

using Clock = std::chrono::steady_clock;

constexpr timeval kConnectTimeout{2, 0};
// A node that answers nothing for this long while commands wait is taken for gone.
constexpr auto kAnswerTimeout = std::chrono::seconds(2);
// How often a reader with nothing to read looks whether its callers waited too long.
constexpr timeval kReaderWake{0, 100'000};
constexpr timeval kSendTimeout{2, 0};

// Encodes the command as a RESP array of length-prefixed strings, so an argument may itself hold
// spaces or line ends: {"GET", "ab"} becomes *2, $3, GET, $2, ab, each followed by CRLF.
void AppendCommand(std::string& bytes, const Arguments& arguments) {
    bytes += '*';
    bytes += std::to_string(arguments.size());
    bytes += "\r\n";
    for (const auto& argument : arguments) {
        bytes += '$';
        bytes += std::to_string(argument.size());
        bytes += "\r\n";
        bytes += argument;
        bytes += "\r\n";
    }
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part of the bytes, so the loop goes on from `sent`.
        // MSG_NOSIGNAL makes a closed peer an error return here instead of a SIGPIPE.
        auto count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

std::exception_ptr Lost(const std::string& node, const std::string& reason) {
    return std::make_exception_ptr(ConnectionLost("Redis connection to " + node + " failed: " + reason));
}

}  // namespace

PipelinedConnection::PipelinedConnection(const std::string& host, int port) : _node(host + ":" + std::to_string(port)) {
    _context = redisConnectWithTimeout(host.c_str(), port, kConnectTimeout);
    if (!_context || _context->err) {
        std::string reason = _context ? _context->errstr : "out of memory";
        redisFree(_context);
        throw ConnectionLost("cannot reach Redis at " + _node + ": " + reason);
    }
    ::setsockopt(_context->fd, SOL_SOCKET, SO_RCVTIMEO, &kReaderWake, sizeof kReaderWake);
    ::setsockopt(_context->fd, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
    // Set before the reader thread starts, since Overdue reads it from there.
    _lastAnswer = Clock::now();
    _reader = std::thread([this] { ReadReplies(); });
}

PipelinedConnection::~PipelinedConnection() {
    ::shutdown(_context->fd, SHUT_RDWR);
    // The shutdown wakes the reader from recv, and its Break fails the promises still waiting. The
    // context may be freed only after the join, because the reader uses its socket until it ends.
    _reader.join();
    redisFree(_context);
}

bool PipelinedConnection::Broken() const { return _broken; }

std::future<std::vector<Reply>> PipelinedConnection::Send(const std::vector<const Arguments*>& commands) {
    Waiting waiting{commands.size(), {}, {}, Clock::now()};
    waiting.replies.reserve(commands.size());
    auto answer = waiting.answer.get_future();
    std::string bytes;
    for (const auto* command : commands) AppendCommand(bytes, *command);
    std::unique_lock lock(_mutex);
    if (_broken) {
        waiting.answer.set_exception(Lost(_node, "broken earlier"));
        return answer;
    }
    // No reply would ever arrive to complete an empty batch, so it is answered here and never
    // queued.
    if (commands.empty()) {
        waiting.answer.set_value({});
        return answer;
    }
    // The entry joins the queue before its bytes can leave, so even the fastest reply finds its
    // caller waiting.
    _waiting.push_back(std::move(waiting));
    _outbox += bytes;
    if (!_writing) WriteQueued(lock);
    return answer;
}

// Bytes leave in the order their callers joined `_waiting`: only one thread writes at a time,
// and it takes the whole outbox each turn.
void PipelinedConnection::WriteQueued(std::unique_lock<std::mutex>& lock) {
    _writing = true;
    std::string chunk;
    while (!_outbox.empty() && !_broken) {
        chunk.clear();
        chunk.swap(_outbox);
        // Sending happens unlocked so that others can queue and the reader can deliver meanwhile.
        // `_writing` stays true, which keeps them from sending out of turn, and Break needs the
        // mutex free.
        lock.unlock();
        bool sent = SendAll(_context->fd, chunk);
        if (!sent) Break(std::string("cannot send: ") + std::strerror(errno));
        lock.lock();
    }
    _writing = false;
}

void PipelinedConnection::ReadReplies() {
    std::unique_ptr<redisReader, void (*)(redisReader*)> reader(redisReaderCreate(), redisReaderFree);
    std::vector<Reply> complete;
    char buffer[16 * 1024];
    for (;;) {
        auto count = ::recv(_context->fd, buffer, sizeof buffer, 0);
        if (count > 0) {
            void* raw = nullptr;
            if (redisReaderFeed(reader.get(), buffer, static_cast<size_t>(count)) != REDIS_OK) break;
            while (redisReaderGetReply(reader.get(), &raw) == REDIS_OK && raw) complete.emplace_back(static_cast<redisReply*>(raw));
            if (reader->err) {
                Break(std::string("unreadable answer: ") + reader->errstr);
                return;
            }
            if (!Deliver(complete)) return;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The receive timeout ends an idle recv about every 100 ms, which is when the age of
            // the oldest wait is checked.
            if (Overdue()) {
                Break("no answer in time");
                return;
            }
        } else {
            Break(count == 0 ? "closed by the node" : std::strerror(errno));
            return;
        }
    }
    Break("unreadable answer");
}

bool PipelinedConnection::Deliver(std::vector<Reply>& replies) {
    std::vector<Waiting> answered;
    {
        std::lock_guard lock(_mutex);
        if (_broken) return false;
        for (auto& reply : replies) {
            // An answer nobody asked for: the connection no longer says whose answer is whose.
            if (_waiting.empty()) break;
            auto& first = _waiting.front();
            first.replies.push_back(std::move(reply));
            if (first.replies.size() == first.expected) {
                answered.push_back(std::move(first));
                _waiting.pop_front();
            }
        }
        if (!replies.empty()) _lastAnswer = Clock::now();
    }
    // Replies handed over were moved from and are null, while the loop stops before touching one
    // without a caller. With three replies and two expected, the last is still set.
    bool unasked = !replies.empty() && replies.back() != nullptr;
    replies.clear();
    for (auto& waiting : answered) waiting.answer.set_value(std::move(waiting.replies));
    if (unasked) Break("an answer nobody asked for");
    return !unasked;
}

bool PipelinedConnection::Overdue() {
    std::lock_guard lock(_mutex);
    if (_broken) return true;
    // Time counts from the later of the two moments: a batch queued at 0 s behind answers that
    // kept coming until 5 s is overdue after 7 s, not after 2 s. With nobody waiting, silence is
    // no fault.
    return !_waiting.empty() && Clock::now() - std::max(_waiting.front().sentAt, _lastAnswer) > kAnswerTimeout;
}

void PipelinedConnection::Break(const std::string& reason) {
    std::deque<Waiting> abandoned;
    {
        std::lock_guard lock(_mutex);
        if (!_broken) ::shutdown(_context->fd, SHUT_RDWR);
        _broken = true;
        _outbox.clear();
        // Taking the queue under the lock means that a second Break, from the writer or the
        // reader, finds it empty and no promise is failed twice.
        abandoned.swap(_waiting);
    }
    for (auto& waiting : abandoned) waiting.answer.set_exception(Lost(_node, reason));
}

}  // namespace blocks::server::redis
