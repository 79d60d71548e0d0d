#pragma once
// A tiny HTTP server on 127.0.0.1 (a free port) that answers every request with one fixed
// response, or holds the connection without answering.
#include <atomic>
#include <string>
#include <thread>

namespace blocks::testing {

class LocalHttpServer {
public:
    // `status` 0 means: accept, read the request and never answer.
    LocalHttpServer(int status, std::string body);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path = "/parameters.json") const;
    int Requests() const { return _requests; }

private:
    void Serve();

    int _status;
    std::string _body;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

}  // namespace blocks::testing
