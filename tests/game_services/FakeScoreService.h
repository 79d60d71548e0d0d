#pragma once
// A stand-in for the score service on a loopback port: it answers each kind of call with what
// the test sets (by default as the real service would) and records every request it was sent,
// so tests can play a broken or hostile service and see what the client sent.
#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace blocks::platform::testing {

class FakeScoreService {
public:
    enum class Call { Register, Name, Report, Ranking, Issue, Game };
    struct Answer {
        int status = 200;
        std::string body;
    };
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        httplib::Headers headers;
    };
    static constexpr const char* kToken = "v1.player-1.9999999999.0123456789abcdef";

    // `port` 0 takes a free one.
    explicit FakeScoreService(int port = 0);
    ~FakeScoreService();
    FakeScoreService(const FakeScoreService&) = delete;
    FakeScoreService& operator=(const FakeScoreService&) = delete;

    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // Every later call of that kind gets `answer`; the first `times` calls only, when given.
    void Answers(Call call, Answer answer, int times = -1);
    std::vector<Request> Requests(Call call) const;
    std::vector<Request> AllRequests() const;

private:
    void Serve(Call call, const httplib::Request& request, httplib::Response& response);
    Answer Default(Call call, const httplib::Request& request) const;

    struct Scripted {
        Answer answer;
        int times;
    };
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::map<Call, Scripted> _scripted;
    std::vector<std::pair<Call, Request>> _requests;
};

}  // namespace blocks::platform::testing
