/*
 * Runs a real HTTP server on a loopback port, in its own thread, for tests of the score service
 * client. The routes all end in Serve(), which records the request and then answers with what the
 * test scripted for that kind of call, or else with Default(). The test's thread and the server's
 * threads share the script and the recorded requests, so both are touched only under _mutex. The
 * constructor returns once the server is running, and the destructor stops it before joining the
 * thread.
 */
#include "FakeScoreService.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>

namespace blocks::platform::testing {

FakeScoreService::FakeScoreService(int port) {
    // Binds a kind of call to a handler. The kind is captured by value because the handler
    // outlives this constructor.
    auto route = [this](Call call) {
        return [this, call](const httplib::Request& request, httplib::Response& response) {
            Serve(call, request, response);
        };
    };
    _server.Post("/v1/players", route(Call::Register));
    _server.Put("/v1/players/me/name", route(Call::Name));
    _server.Post(R"(/v1/leaderboards/([^/]+)/scores)", route(Call::Report));
    _server.Get(R"(/v1/leaderboards/([^/]+))", route(Call::Ranking));
    _server.Post("/v1/games", route(Call::Issue));
    _server.Post(R"(/v1/games/([^/]+))", route(Call::Game));
    if (port == 0) {
        _port = _server.bind_to_any_port("127.0.0.1");
    } else if (_server.bind_to_port("127.0.0.1", port)) {
        _port = port;
    } else {
        _port = -1;
    }
    // Thrown before the thread starts: a constructor that throws runs no destructor, so nobody
    // would join it.
    if (_port <= 0) throw std::runtime_error("the fake score service cannot listen");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // A stop before the server runs would be missed, and the thread would never end.
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeScoreService::~FakeScoreService() {
    // Stopping first makes listen_after_bind() return; without it the join would wait forever.
    _server.stop();
    _thread.join();
}

void FakeScoreService::Answers(Call call, Answer answer, int times) {
    std::lock_guard lock(_mutex);
    // Replaces an earlier script for the same kind, along with whatever count it had left.
    _scripted[call] = {std::move(answer), times};
}

std::vector<FakeScoreService::Request> FakeScoreService::Requests(Call call) const {
    std::lock_guard lock(_mutex);
    std::vector<Request> matching;
    for (const auto& [kind, request] : _requests)
        if (kind == call) matching.push_back(request);
    return matching;
}

std::vector<FakeScoreService::Request> FakeScoreService::AllRequests() const {
    std::lock_guard lock(_mutex);
    std::vector<Request> all;
    for (const auto& [kind, request] : _requests) all.push_back(request);
    return all;
}

void FakeScoreService::Serve(Call call, const httplib::Request& request, httplib::Response& response) {
    Answer answer;
    {
        std::lock_guard lock(_mutex);
        _requests.push_back({call, {request.method, request.path, request.body, request.headers}});
        auto scripted = _scripted.find(call);
        if (scripted != _scripted.end() && scripted->second.times != 0) {
            // Copied before the entry may be erased. With `times` 1 the first call takes the
            // answer and the count falls to 0, so the second call gets the default; -1 is never
            // counted down.
            answer = scripted->second.answer;
            if (scripted->second.times > 0 && --scripted->second.times == 0) _scripted.erase(scripted);
        } else {
            answer = Default(call, request);
        }
    }
    response.status = answer.status;
    response.set_content(answer.body, "application/json");
}

// What the real service answers to a well-formed call.
FakeScoreService::Answer FakeScoreService::Default(Call call, const httplib::Request& request) const {
    using nlohmann::json;
    switch (call) {
        case Call::Register:
            return {200, json{{"playerId", "player-1"}, {"token", kToken}}.dump()};
        case Call::Name: {
            // With exceptions off, a body that is not JSON gives a discarded value, which is no
            // object, so the name falls back to empty.
            auto body = json::parse(request.body, nullptr, false);
            return {200, json{{"userName", body.is_object() ? body.value("userName", "") : ""}}.dump()};
        }
        case Call::Report: {
            auto body = json::parse(request.body, nullptr, false);
            auto score = body.is_object() ? body.value("score", std::int64_t{0}) : 0;
            return {200, json{{"best", score}, {"rank", 1}}.dump()};
        }
        case Call::Ranking:
            return {200, R"({"entries": [{"i": "player-1", "n": "Ann", "s": 10, "r": 1}], "self": null, "more": false})"};
        case Call::Issue:
            return {201, R"({"gameId": "g1.game", "seed": 7, "expiresAt": 1})"};
        case Call::Game: {
            auto body = json::parse(request.body, nullptr, false);
            auto score = body.is_object() ? body.value("score", std::int64_t{0}) : 0;
            return {200, json{{"score", score}, {"ranked", true}, {"total", score}, {"best", score}, {"rank", 1}}.dump()};
        }
    }
    return {500, "{}"};
}

}  // namespace blocks::platform::testing
