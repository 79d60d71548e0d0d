/*
 * Answers HTTP requests on the loopback address from a thread of its own, one connection at a
 * time. The constructor binds and listens before it starts the thread, so the port is known and
 * clients can connect as soon as it returns. Serve runs until the destructor raises the stop flag.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace blocks::testing {

LocalHttpServer::LocalHttpServer(int status, std::string body) : _status(status), _body(std::move(body)) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which is read back below.
    address.sin_port = 0;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listener, 8) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The thread has to be joined before the listener is closed, because Serve still polls it.
    _stopping = true;
    _thread.join();
    ::close(_listener);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::Serve() {
    std::vector<int> held;
    while (!_stopping) {
        pollfd ready{_listener, POLLIN, 0};
        // The 20 ms limit lets the loop notice the stop flag when nobody connects.
        if (::poll(&ready, 1, 20) <= 0) continue;
        int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) continue;
        ++_requests;
        char request[4096];
        ::recv(client, request, sizeof request, 0);  // one read holds the whole small request
        if (_status == 0) {
            // Kept open on purpose: closing it would tell the client that the exchange is over,
            // and it would not have to wait.
            held.push_back(client);
            continue;
        }
        std::string response = "HTTP/1.1 " + std::to_string(_status) + " Status\r\nContent-Type: application/json\r\n"
                               "Content-Length: " + std::to_string(_body.size()) + "\r\nConnection: close\r\n\r\n" + _body;
        ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
        ::close(client);
    }
    for (int client : held) ::close(client);
}

}  // namespace blocks::testing
