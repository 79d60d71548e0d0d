// The answers themselves: pipelined requests on one connection are answered in their order,
// and an answer larger than the socket takes at once reaches a client that reads it late.
#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace blocks::server {
namespace {

constexpr int kPipelined = 8;
constexpr size_t kLargeBody = 32 * 1024 * 1024;

// Each request's handler runs longer than the next one's, so workers racing finish in reverse.
HttpResponse Answer(const HttpRequest& request) {
    if (request.path == "/large") {
        std::string body(kLargeBody, 'x');
        // Every 4096th byte is a letter that moves on by one: "a" at 0, "b" at 4096, "a" again at
        // 106496. A lost or repeated stretch would shift these marks, which a body of equal bytes
        // could not show.
        for (size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>('a' + (i / 4096) % 26);
        return {200, std::move(body), "text/plain"};
    }
    int index = std::stoi(request.path.substr(1));
    // With 8 requests, /0 sleeps 24 ms and /7 only 3 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * (kPipelined - index)));
    return {200, std::to_string(index), "text/plain"};
}

class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectionLimits limits;
        // One worker per pipelined request lets all handlers run at once; with a single worker
        // they would finish in order anyway and the test would prove nothing.
        limits.workers = kPipelined;
        server = std::make_unique<HttpServer>(limits, Answer, [](int status) { return HttpResponse{status, "", "text/plain"}; });
        port = server->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        loop = std::thread([this] { server->Run(); });
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        timeval bound{30, 0};
        // Reads give up after 30 seconds, so a missing answer ends as an empty body instead of a
        // hang.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    }
    void TearDown() override {
        if (fd >= 0) ::close(fd);
        server->Stop();
        loop.join();
    }
    void Send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the test process.
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // The body of the next answer, read through its Content-Length; empty once the bytes stop.
    std::string ReadBody() {
        // One recv may bring part of an answer or several, so `received` is kept between calls and
        // only the first whole answer is cut from it.
        for (;;) {
            auto headEnd = received.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                auto lengthAt = received.find("Content-Length: ");
                // 16 is the length of "Content-Length: "; stoul stops at the line's end.
                size_t length = std::stoul(received.substr(lengthAt + 16));
                if (received.size() >= headEnd + 4 + length) {
                    auto body = received.substr(headEnd + 4, length);
                    received.erase(0, headEnd + 4 + length);
                    return body;
                }
            }
            char buffer[64 * 1024];
            auto got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return {};
            received.append(buffer, static_cast<size_t>(got));
        }
    }

    std::unique_ptr<HttpServer> server;
    std::thread loop;
    int port = 0, fd = -1;
    std::string received;
};

TEST_F(HttpServerTest, PipelinedRequestsAreAnsweredInTheirOrder) {
    std::string requests;
    for (int i = 0; i < kPipelined; ++i) requests += "GET /" + std::to_string(i) + " HTTP/1.1\r\nHost: test\r\n\r\n";
    Send(requests);
    for (int i = 0; i < kPipelined; ++i) EXPECT_EQ(ReadBody(), std::to_string(i));
}

TEST_F(HttpServerTest, AnAnswerLargerThanTheSocketTakesArrivesWholeAndTheConnectionGoesOn) {
    // The second request waits behind the large answer, so its reply shows that the connection is
    // still usable and that no stray bytes follow the body.
    Send("GET /large HTTP/1.1\r\nHost: test\r\n\r\nGET /0 HTTP/1.1\r\nHost: test\r\n\r\n");
    auto body = ReadBody();
    ASSERT_EQ(body.size(), kLargeBody);
    // ASSERT stops at the first wrong mark, where EXPECT could report thousands.
    for (size_t i = 0; i < body.size(); i += 4096)
        ASSERT_EQ(body[i], static_cast<char>('a' + (i / 4096) % 26)) << "at " << i;
    EXPECT_EQ(ReadBody(), "0");
}

}  // namespace
}  // namespace blocks::server
