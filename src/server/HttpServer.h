#pragma once
// A small HTTP/1.1 server: one thread waits on every socket (epoll) and reads requests as
// their bytes come, a pool of workers runs the handlers. A connection holds a worker only
// while its request is handled, so slow or idle clients cost a socket and a few bytes, and
// each of them has a deadline.
#include "server/HttpMessage.h"
#include "server/HttpRequestReader.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace blocks::server {

struct ConnectionLimits {
    size_t maxConnections = 10'000;
    size_t maxConnectionsPerAddress = 256;
    // The whole request, head and body, from its first byte; also the time to take an answer.
    std::chrono::milliseconds requestTimeout{10'000};
    // A kept-alive connection with no request on its way.
    std::chrono::milliseconds idleTimeout{30'000};
    // What a stop still gives the answers under way before it closes everything.
    std::chrono::milliseconds stopGrace{1'500};
    RequestLimits request{};
    int workers = 64;
};

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // The answer to a request refused before any handler (malformed, too large, too many
    // connections): status and the request as far as it was read.
    using Refusal = std::function<HttpResponse(int status)>;

    HttpServer(ConnectionLimits limits, Handler handler, Refusal refusal);
    ~HttpServer();

    // The port bound on `host` (`port` 0 picks a free one), or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); answers being handled are finished and sent first.
    void Run();
    // From any thread: stops taking connections, closes idle and half-read ones at once.
    void Stop();

    size_t OpenConnections() const;

private:
    class Loop;
    std::unique_ptr<Loop> _loop;
};

}  // namespace blocks::server
