/*
 * Serves HTTP with one epoll loop that owns the connections and a set of worker threads that run
 * the handler. The loop accepts, reads and parses; a complete request goes as a Job to a worker,
 * which sends what it can of the answer itself and hands the connection back as an Answer. The
 * loop then sends the rest and either reads the next request or lingers and closes. Threads meet
 * in the two queues, each under its own mutex, in the Socket's guard, and in two atomics. Bind
 * must succeed before Run, and Stop makes Run return.
 */
#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace blocks::server {
namespace {

using Clock = std::chrono::steady_clock;

// Also the longest wait in epoll_wait, so timeouts are noticed about this late even when no events
// come.
constexpr auto kSweepEvery = std::chrono::milliseconds(50);
// A refused or finished connection reads what its client still sends for this long before it
// closes, so the client reads the answer instead of a reset.
constexpr auto kLinger = std::chrono::milliseconds(500);
constexpr size_t kReadChunk = 16 * 1024;
// Descriptors kept free for the store, the log and the workers.
constexpr size_t kSpareDescriptors = 64;

const char* StatusText(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 422: return "Unprocessable Entity";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Unknown";
    }
}

// Header lines are written with their line break in front, so the last one is closed by the ending
// chosen below. For HEAD the body is left out, but Content-Length still tells its size.
std::string Serialize(const HttpResponse& response, bool keepAlive, bool headOnly) {
    std::string bytes;
    bytes.reserve(160 + response.body.size());
    bytes += "HTTP/1.1 ";
    bytes += std::to_string(response.status);
    bytes += ' ';
    bytes += StatusText(response.status);
    if (!response.contentType.empty()) {
        bytes += "\r\nContent-Type: ";
        bytes += response.contentType;
    }
    bytes += "\r\nContent-Length: ";
    bytes += std::to_string(response.body.size());
    if (response.retryAfterSeconds > 0) {
        bytes += "\r\nRetry-After: ";
        bytes += std::to_string(response.retryAfterSeconds);
    }
    for (const auto& [name, value] : response.headers) {
        bytes += "\r\n";
        bytes += name;
        bytes += ": ";
        bytes += value;
    }
    bytes += keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
    if (!headOnly) bytes += response.body;
    return bytes;
}

// Clients are counted per IPv4 address and per IPv6 /64, the block one subscriber holds.
std::string AddressKey(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
        return text;
    }
    if (address.ss_family == AF_INET6) {
        auto v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        // A listener that takes both families reports IPv4 clients in mapped form. The last four
        // bytes are the IPv4 address, so such a client gets the same key as on a plain IPv4
        // listener.
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text);
            return text;
        }
        // Clears the lower 64 bits, so addresses that differ only there share one key and one
        // count.
        std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
        inet_ntop(AF_INET6, &v6, text, sizeof text);
        return std::string(text) + "/64";
    }
    return "local";
}

// With a limit of 1024 descriptors this gives 1024 - 64 = 960, and with 64 or fewer it gives 1. If
// there is no limit or it cannot be read, the configured maximum alone decides.
size_t DescriptorBudget() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return limit.rlim_cur > kSpareDescriptors ? limit.rlim_cur - kSpareDescriptors : 1;
}

// A connection's descriptor as the workers see it: a worker writes its answer itself, under
// `guard`, so a connection the loop has closed (and its number, reused) is never written to.
struct Socket {
    explicit Socket(int descriptor) : fd(descriptor) {}
    const int fd;
    std::mutex guard;
    // Read and changed only under `guard`; once false, the descriptor number may already belong to
    // another connection.
    bool open = true;
};

struct Job {
    // Shared ownership keeps the guard alive for the worker even when the loop has closed and
    // freed the connection meanwhile.
    std::shared_ptr<Socket> socket;
    std::uint64_t serial;
    HttpRequest request;
    bool keepAlive;
};

// What a worker could not send without waiting is left to the loop, from `sent` on.
struct Answer {
    int fd;
    std::uint64_t serial;
    std::string bytes;
    size_t sent;
    bool failed;
    bool keepAlive;
};

enum class SendResult { Done, WouldBlock, Failed };

// Sends from `sent` on and moves it forward, so a later call resumes there: if 4,096 of 10,000
// bytes go out before the socket is full, the next call starts at byte 4,096. The descriptor must
// be non-blocking. MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE that
// would end the process.
SendResult SendFrom(int fd, const std::string& bytes, size_t& sent) {
    while (sent < bytes.size()) {
        auto wrote = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<size_t>(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return SendResult::WouldBlock;
        } else {
            return SendResult::Failed;
        }
    }
    return SendResult::Done;
}

}  // namespace

// Apart from the two queues, _workersDone and the atomics, the changing state here belongs to the
// thread in Run and has no lock. Workers must not touch a Connection; they reach the client
// through the Job's Socket alone.
class HttpServer::Loop {
public:
    Loop(ConnectionLimits limits, Handler handler, Refusal refusal)
        : _limits(limits), _handler(std::move(handler)), _refusal(std::move(refusal)) {
        _epoll = epoll_create1(EPOLL_CLOEXEC);
        _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        Watch(_wake, EPOLLIN);
    }
    ~Loop() {
        if (_listener >= 0) ::close(_listener);
        ::close(_wake);
        ::close(_epoll);
    }

    int Bind(const std::string& host, int port);
    void Run();
    // The flag is set before the wake-up, so the loop sees it in the turn that the wake-up causes.
    // A call made before Run is not lost: the first turn finds the flag.
    void Stop() {
        _stopRequested = true;
        Wake();
    }
    size_t Open() const { return _open.load(); }

private:
    // A connection goes from Reading to Handling to Writing, then back to Reading or on to
    // Lingering. While it is Handling, a worker has the request and the loop neither reads from
    // the connection nor times it out.
    enum class State { Reading, Handling, Writing, Lingering };

    struct Connection {
        Connection(int descriptor, std::uint64_t number, std::string from, RequestLimits limits)
            : fd(descriptor), socket(std::make_shared<Socket>(descriptor)), serial(number),
              address(std::move(from)), reader(limits) {}
        int fd;
        std::shared_ptr<Socket> socket;
        std::uint64_t serial;
        std::string address;  // empty when not counted against its address
        HttpRequestReader reader;
        State state = State::Reading;
        std::string input, output;
        size_t sent = 0;
        bool keepAlive = true;
        // The client has finished sending. A complete request already in `input` is still
        // answered, but the connection is not kept.
        bool peerClosed = false;
        // What it limits depends on the state: waiting for a first byte, receiving a request,
        // sending an answer or lingering.
        Clock::time_point deadline;
    };

    void Watch(int fd, std::uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &event);
    }
    void Wake() {
        // An eventfd adds up what is written to it, so several wake-ups before the loop reads it
        // become one.
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(_wake, &one, sizeof one);
    }
    // Descriptor numbers are reused by the system, serials are not. An answer to a closed
    // connection therefore finds nothing, even when a new client has the same number.
    Connection* Find(int fd, std::uint64_t serial) {
        if (fd < 0 || static_cast<size_t>(fd) >= _connections.size()) return nullptr;
        auto* connection = _connections[static_cast<size_t>(fd)].get();
        return connection && connection->serial == serial ? connection : nullptr;
    }

    void AcceptAll(Clock::time_point now);
    void Service(Connection& connection, Clock::time_point now);
    void ReadAndParse(Connection& connection, Clock::time_point now);
    void Parse(Connection& connection, Clock::time_point now);
    void Respond(Connection& connection, std::string bytes, size_t sent, bool keepAlive, Clock::time_point now);
    void Flush(Connection& connection, Clock::time_point now);
    void Linger(Connection& connection, Clock::time_point now);
    void DrainLingering(Connection& connection);
    void Close(Connection& connection);
    void DeliverAnswers(Clock::time_point now);
    void Sweep(Clock::time_point now);
    void BeginStop(Clock::time_point now);
    void Work();

    ConnectionLimits _limits;
    // Called from several workers at once, so the handler must allow that. The refusal function is
    // called from the loop as well as from workers.
    Handler _handler;
    Refusal _refusal;
    int _epoll = -1, _wake = -1, _listener = -1;
    // The listener is out of epoll until the next Close puts it back.
    bool _acceptPaused = false;
    bool _stopping = false;
    std::atomic<bool> _stopRequested{false};
    std::atomic<size_t> _open{0};
    std::uint64_t _serials = 0;
    size_t _maxConnections = 0;
    // Held by pointer, so growing the vector leaves references to a Connection valid.
    std::vector<std::unique_ptr<Connection>> _connections;  // by descriptor
    std::unordered_map<std::string, size_t> _perAddress;

    std::mutex _jobsMutex;
    std::condition_variable _jobsReady;
    std::deque<Job> _jobs;
    bool _workersDone = false;
    std::mutex _answersMutex;
    std::vector<Answer> _answers;
};

// Takes the first address of the host that can be bound and listened on. Returns the port, or -1
// when none works.
int HttpServer::Loop::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    for (auto* candidate = found; candidate && _listener < 0; candidate = candidate->ai_next) {
        // The listener must be non-blocking, because AcceptAll goes on until accept4 has nothing
        // left.
        int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          candidate->ai_protocol);
        if (fd < 0) continue;
        int yes = 1;
        // Allows a restart to bind the port while old connections still wait out their end.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0)
            _listener = fd;
        else
            ::close(fd);
    }
    freeaddrinfo(found);
    if (_listener < 0) return -1;
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    // Asks the system for the port, since port 0 lets it choose a free one.
    getsockname(_listener, reinterpret_cast<sockaddr*>(&bound), &size);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

void HttpServer::Loop::Run() {
    if (_listener < 0) return;
    _maxConnections = std::min(_limits.maxConnections, DescriptorBudget());
    // Level-triggered, unlike the clients' sockets: connections still waiting are reported again
    // in the next turn.
    Watch(_listener, EPOLLIN);
    std::vector<std::thread> workers;
    for (int i = 0; i < std::max(1, _limits.workers); ++i) workers.emplace_back([this] { Work(); });

    std::vector<epoll_event> events(256);
    auto nextSweep = Clock::now() + kSweepEvery;
    Clock::time_point stopDeadline;
    for (;;) {
        int ready = epoll_wait(_epoll, events.data(), static_cast<int>(events.size()),
                               static_cast<int>(kSweepEvery.count()));
        auto now = Clock::now();
        for (int i = 0; i < ready; ++i) {
            int fd = events[static_cast<size_t>(i)].data.fd;
            if (fd == _listener) {
                AcceptAll(now);
            } else if (fd == _wake) {
                std::uint64_t count = 0;
                // The counter is emptied before the answers are taken. The other way round, an
                // answer queued in between would have its wake-up swallowed here and wait for the
                // next one.
                [[maybe_unused]] auto drained = ::read(_wake, &count, sizeof count);
                // The slot can be empty when an earlier event of the same batch closed the
                // connection.
                DeliverAnswers(now);
            } else if (static_cast<size_t>(fd) < _connections.size() && _connections[static_cast<size_t>(fd)]) {
                Service(*_connections[static_cast<size_t>(fd)], now);
            }
        }
        if (_stopRequested && !_stopping) {
            BeginStop(now);
            stopDeadline = now + _limits.stopGrace;
        }
        if (now >= nextSweep) {
            Sweep(now);
            nextSweep = now + kSweepEvery;
        }
        // Ends early when the last connection is closed; otherwise the grace period cuts off what
        // is left.
        if (_stopping && (_open == 0 || now >= stopDeadline)) break;
    }
    // Closed before the workers are told to finish, so an answer still being made finds its socket
    // closed and is dropped. The joins below wait for running handlers and for jobs still queued.
    for (auto& connection : _connections)
        if (connection) Close(*connection);
    {
        std::lock_guard lock(_jobsMutex);
        _workersDone = true;
    }
    _jobsReady.notify_all();
    for (auto& worker : workers) worker.join();
}

void HttpServer::Loop::AcceptAll(Clock::time_point now) {
    for (;;) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        int fd = accept4(_listener, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // The client gave up before it was accepted, or a signal came in between; the next one
            // in line is tried.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE) {
                // Out of descriptors: wait for a close instead of spinning on the listener.
                epoll_ctl(_epoll, EPOLL_CTL_DEL, _listener, nullptr);
                _acceptPaused = true;
            }
            return;
        }
        if (static_cast<size_t>(fd) >= _connections.size()) _connections.resize(static_cast<size_t>(fd) + 1);
        int yes = 1;
        // Sends small answers at once instead of holding them back to be joined with later data.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Registered once for both directions and edge-triggered, so readiness is reported only
        // when it changes. Reads therefore go on until the socket is empty, and where they stop
        // earlier, a later ReadAndParse must pick up the rest.
        Watch(fd, EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET);
        auto address = AddressKey(peer);
        auto& slot = _connections[static_cast<size_t>(fd)];
        ++_open;
        // The new connection is counted already, so with a maximum of 100 the 101st is refused. It
        // still gets a Connection, so that its answer is written and lingers like any other.
        if (_open > _maxConnections) {
            // The empty address tells Close that this connection was not added to _perAddress.
            // Respond may close it at once, so the slot is not used afterwards.
            slot = std::make_unique<Connection>(fd, ++_serials, std::string(), _limits.request);
            Respond(*slot, Serialize(_refusal(503), false, false), 0, false, now);
            continue;
        }
        auto& fromAddress = _perAddress[address];
        if (fromAddress >= _limits.maxConnectionsPerAddress) {
            slot = std::make_unique<Connection>(fd, ++_serials, std::string(), _limits.request);
            auto refusal = _refusal(429);
            // At 0 the Retry-After header would be left out.
            if (refusal.retryAfterSeconds == 0) refusal.retryAfterSeconds = 1;
            Respond(*slot, Serialize(refusal, false, false), 0, false, now);
            continue;
        }
        ++fromAddress;
        slot = std::make_unique<Connection>(fd, ++_serials, std::move(address), _limits.request);
        // Holds until the first byte arrives; Parse then sets the request's own deadline.
        slot->deadline = now + _limits.idleTimeout;
    }
}

void HttpServer::Loop::Service(Connection& connection, Clock::time_point now) {
    switch (connection.state) {
        case State::Reading: ReadAndParse(connection, now); break;
        case State::Handling: break;  // read on once the answer is out
        case State::Writing: Flush(connection, now); break;
        case State::Lingering: DrainLingering(connection); break;
    }
}

void HttpServer::Loop::ReadAndParse(Connection& connection, Clock::time_point now) {
    // Enough for the largest request the reader takes, so the reader refuses what is larger.
    const size_t cap = _limits.request.maxHeadBytes + _limits.request.maxBodyBytes + kReadChunk;
    char buffer[kReadChunk];
    // Stopping at the cap leaves bytes in the socket for which no new event comes. Flush reads
    // again after the answer and finds them.
    while (!connection.peerClosed && connection.input.size() < cap) {
        auto got = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            connection.input.append(buffer, static_cast<size_t>(got));
        } else if (got == 0) {
            // Not closed here, because a request sent in full just before the client closed its
            // side can still be answered.
            connection.peerClosed = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else {
            // Close frees the connection, so after it, or after a call that may lead to it, the
            // reference must not be used.
            return Close(connection);
        }
    }
    Parse(connection, now);
}

void HttpServer::Loop::Parse(Connection& connection, Clock::time_point now) {
    bool wasStarted = connection.reader.Started();
    auto progress = connection.reader.Advance(connection.input);
    // Set once, at the first byte of a request, and not with each read, so a client that sends
    // slowly cannot extend it.
    if (!wasStarted && connection.reader.Started()) connection.deadline = now + _limits.requestTimeout;
    switch (progress) {
        case HttpRequestReader::Progress::Complete: {
            connection.state = State::Handling;
            // The initialisers run from left to right, and KeepAlive has to be read before the
            // Reset below.
            Job job{connection.socket, connection.serial, connection.reader.Take(),
                    connection.reader.KeepAlive() && !connection.peerClosed && !_stopping};
            // This is the key connections are counted by, so for IPv6 it names the /64 and not the
            // single address.
            job.request.clientAddress = connection.address;
            connection.reader.Reset();
            {
                std::lock_guard lock(_jobsMutex);
                _jobs.push_back(std::move(job));
            }
            _jobsReady.notify_one();
            return;
        }
        case HttpRequestReader::Progress::Refused:
            return Respond(connection, Serialize(_refusal(connection.reader.RefusalStatus()), false, false), 0, false,
                           now);
        case HttpRequestReader::Progress::NeedMore:
            // The rest of the request can no longer come, and there is nothing to answer.
            if (connection.peerClosed) return Close(connection);
            if (connection.reader.TakeContinueWanted()) {
                static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                // A fresh socket's send buffer always takes these few bytes.
                if (::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL) !=
                    static_cast<ssize_t>(kContinue.size()))
                    return Close(connection);
            }
            return;
    }
}

// `sent` is what a worker has sent already. If that is the whole answer, Flush sends nothing and
// moves the connection to its next state.
void HttpServer::Loop::Respond(Connection& connection, std::string bytes, size_t sent, bool keepAlive,
                               Clock::time_point now) {
    connection.output = std::move(bytes);
    connection.sent = sent;
    connection.keepAlive = keepAlive;
    connection.state = State::Writing;
    connection.deadline = now + _limits.requestTimeout;
    Flush(connection, now);
}

void HttpServer::Loop::Flush(Connection& connection, Clock::time_point now) {
    switch (SendFrom(connection.fd, connection.output, connection.sent)) {
        case SendResult::Done: break;
        case SendResult::WouldBlock: return;  // the next EPOLLOUT goes on
        case SendResult::Failed: return Close(connection);
    }
    connection.output.clear();
    // While stopping, a connection is not read again even if its answer promised to keep it.
    if (!connection.keepAlive || _stopping) return Linger(connection, now);
    connection.state = State::Reading;
    connection.deadline = now + _limits.idleTimeout;
    // Bytes of the next request may be waiting already, here or in the socket.
    ReadAndParse(connection, now);
}

void HttpServer::Loop::Linger(Connection& connection, Clock::time_point now) {
    // With the client's side closed there is nothing left to drain.
    if (connection.peerClosed) return Close(connection);
    ::shutdown(connection.fd, SHUT_WR);
    connection.state = State::Lingering;
    connection.deadline = now + kLinger;
    // Bytes that came earlier cause no new event, so they are read now.
    DrainLingering(connection);
}

// Throws away what arrives until the socket is empty, then waits for the next event. End of stream
// or an error closes the connection; if neither comes, Sweep does so after kLinger.
void HttpServer::Loop::DrainLingering(Connection& connection) {
    char buffer[kReadChunk];
    for (;;) {
        auto got = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        return Close(connection);
    }
}

void HttpServer::Loop::Close(Connection& connection) {
    if (!connection.address.empty()) {
        auto counted = _perAddress.find(connection.address);
        // Erasing at zero keeps the map from collecting addresses that have left.
        if (counted != _perAddress.end() && --counted->second == 0) _perAddress.erase(counted);
    }
    {
        // Waits for a worker that is just sending. The flag and the close change together under
        // the guard, and the guard is released before the reset below, which may free the Socket
        // with its mutex.
        std::lock_guard lock(connection.socket->guard);
        connection.socket->open = false;
        ::close(connection.fd);
    }
    --_open;
    _connections[static_cast<size_t>(connection.fd)].reset();  // `connection` is gone from here on
    // A descriptor is free again, so a paused listener goes back to epoll. While stopping it is
    // already closed and must stay out.
    if (_acceptPaused && !_stopping) {
        _acceptPaused = false;
        Watch(_listener, EPOLLIN);
    }
}

void HttpServer::Loop::DeliverAnswers(Clock::time_point now) {
    std::vector<Answer> answers;
    {
        std::lock_guard lock(_answersMutex);
        // The swap keeps the lock short and leaves the queue empty, which tells the next worker
        // that it has to wake the loop.
        answers.swap(_answers);
    }
    for (auto& answer : answers) {
        auto* connection = Find(answer.fd, answer.serial);
        // The connection was closed while its request was being handled, so the answer has no
        // receiver.
        if (!connection || connection->state != State::Handling) continue;
        if (answer.failed)
            Close(*connection);
        else
            Respond(*connection, std::move(answer.bytes), answer.sent, answer.keepAlive && !_stopping, now);
    }
}

// Looks at every slot, at most once per kSweepEvery. Connections being handled are exempt, so a
// slow handler is not cut off here; only the grace period of a stop ends the wait for it.
void HttpServer::Loop::Sweep(Clock::time_point now) {
    for (auto& connection : _connections)
        if (connection && connection->state != State::Handling && now >= connection->deadline) Close(*connection);
}

void HttpServer::Loop::BeginStop(Clock::time_point now) {
    // Set first, because the Close calls below would otherwise put a paused listener back into
    // epoll.
    _stopping = true;
    if (!_acceptPaused) epoll_ctl(_epoll, EPOLL_CTL_DEL, _listener, nullptr);
    ::close(_listener);
    // Keeps the destructor from closing the same number a second time.
    _listener = -1;
    _acceptPaused = false;
    for (auto& connection : _connections) {
        if (!connection) continue;
        // These have no answer under way, so they go at once, even with a request half received.
        // The others may finish within the grace period.
        if (connection->state == State::Reading || connection->state == State::Lingering)
            Close(*connection);
        else
            connection->deadline = std::min(connection->deadline, now + _limits.stopGrace);
    }
}

void HttpServer::Loop::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_jobsMutex);
            _jobsReady.wait(lock, [this] { return _workersDone || !_jobs.empty(); });
            // Tested after the wait and on the queue alone, so jobs still queued at shutdown are
            // run before a worker leaves.
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        HttpResponse response;
        // An exception leaving the thread would end the process; here it becomes a 500 for this
        // one request.
        try {
            response = _handler(job.request);
        } catch (...) {
            response = _refusal(500);
        }
        Answer answer{job.socket->fd, job.serial, Serialize(response, job.keepAlive, job.request.method == "HEAD"),
                      0, false, job.keepAlive};
        {
            // Straight to the client, saving the loop a turn on the answer's way; the loop
            // still takes the connection back, so the next request is read only after it.
            std::lock_guard lock(job.socket->guard);
            // The loop closed the connection during the handler, so the answer is dropped and
            // nothing goes back to the loop.
            if (!job.socket->open) continue;
            // Even a fully sent answer is queued afterwards, since only the loop may move the
            // connection out of Handling. WouldBlock counts as success here, and `sent` tells the
            // loop where to go on.
            answer.failed = SendFrom(job.socket->fd, answer.bytes, answer.sent) == SendResult::Failed;
        }
        bool loopWoken;
        {
            std::lock_guard lock(_answersMutex);
            // Answers already waiting mean a wake-up is on its way that takes this one too.
            loopWoken = !_answers.empty();
            _answers.push_back(std::move(answer));
        }
        if (!loopWoken) Wake();
    }
}

HttpServer::HttpServer(ConnectionLimits limits, Handler handler, Refusal refusal)
    : _loop(std::make_unique<Loop>(limits, std::move(handler), std::move(refusal))) {}

// Defined here, where Loop is complete, because deleting it needs the whole type.
HttpServer::~HttpServer() = default;

int HttpServer::Bind(const std::string& host, int port) { return _loop->Bind(host, port); }

// Blocks the calling thread until a stop has finished and the workers are joined.
void HttpServer::Run() { _loop->Run(); }

// Only asks for the stop and returns at once; the end of Run shows that it is done.
void HttpServer::Stop() { _loop->Stop(); }

// May be called from other threads. Connections being refused or lingering are counted too.
size_t HttpServer::OpenConnections() const { return _loop->Open(); }

}  // namespace blocks::server
