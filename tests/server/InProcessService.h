#pragma once
// A ScoreService run on a thread of the test, bound to a free loopback port, with plain calls
// to it over HTTP; stopped and joined when dropped.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <thread>

#include "Processes.h"
#include "server/ScoreService.h"

namespace blocks::server::testing {

struct Reply {
    int status = 0;  // 0: no answer
    nlohmann::json body;
};

class InProcessService {
public:
    // Returns once the service's health check answers, or it never did (`Ready`).
    explicit InProcessService(std::unique_ptr<ScoreService> service) : _service(std::move(service)) {
        _port = _service->Bind("127.0.0.1", 0);
        if (_port <= 0) return;
        _thread = std::thread([this] { _service->Run(); });
        _ready = WaitFor([this] { return Call("GET", "/healthz").status == 200; });
    }
    ~InProcessService() {
        _service->Stop();
        if (_thread.joinable()) _thread.join();
    }
    InProcessService(const InProcessService&) = delete;
    InProcessService& operator=(const InProcessService&) = delete;

    int Port() const { return _port; }
    bool Ready() const { return _ready; }

    Reply Call(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "") const {
        httplib::Client client("127.0.0.1", _port);
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result result = method == "GET"   ? client.Get(path, headers)
                                 : method == "PUT" ? client.Put(path, headers, body, "application/json")
                                                   : client.Post(path, headers, body, "application/json");
        if (!result) return {};
        return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
    }

private:
    std::unique_ptr<ScoreService> _service;
    std::thread _thread;
    int _port = 0;
    bool _ready = false;
};

}  // namespace blocks::server::testing
