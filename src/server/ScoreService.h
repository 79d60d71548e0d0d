#pragma once
// The HTTP face of the service: wire contract v2 over a store.
#include "platform/services/game_services/ScoreRange.h"
#include "server/GameReplayRoutes.h"
#include "server/HttpServer.h"
#include "server/NameRules.h"
#include "server/ScoreStore.h"
#include "server/SessionTokens.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace blocks::server {

struct ServiceOptions {
    std::vector<std::string> boards;
    size_t maxBodyBytes = 4096;
    int requestsPerMinute = 120;  // per player; 0 turns the limit off
    // New device accounts per client address per minute, and per second in all; 0 is off.
    int registrationsPerAddressPerMinute = 30;
    int registrationsPerSecond = 200;
    std::int64_t maxScore = platform::kMaxLeaderboardScore;  // the game stops its total there too
    int threads = 64;  // workers running requests; waiting clients hold none
    // Connection caps and deadlines; its worker count and body size come from the fields above.
    ConnectionLimits connections = {};
    std::function<std::int64_t()> nowMicros = {};  // the system clock when empty
    // Issued and replayed games (v2); none: the routes are not served.
    std::shared_ptr<GameReplayRoutes> games = {};
    // v1 score reports, whose numbers the service cannot check: off unless asked for.
    bool scoreReports = false;
    // Web pages (origins, or "*") whose scripts may call the service from a browser.
    std::vector<std::string> allowedOrigins = {};
};

class ScoreService {
public:
    ScoreService(ScoreStore& store, SessionTokens tokens, NameRules names, ServiceOptions options);
    ~ScoreService();

    // The port bound on `host` (`port` 0 picks a free one), or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); requests being handled are answered first, idle and half-read
    // connections are closed at once.
    void Run();
    void Stop();

private:
    class Routes;
    std::unique_ptr<Routes> _routes;
    std::unique_ptr<HttpServer> _http;
};

}  // namespace blocks::server
