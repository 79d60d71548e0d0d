// The desktop's HTTP client against a server on loopback: answers (error statuses included)
// come from DeliverCompleted(), requests that would break their own lines never go out, an
// answer over the cap is no answer, and a cancelled request never completes.
#include "platform/services/http/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace blocks::platform {
namespace {

// The server answers on its own threads while the test thread drives the client, so the state they
// share is either atomic (requests) or guarded by the mutex (open).
class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            ++requests;
            // A test picks the status it wants through the X-Status header; without one the answer
            // is 200.
            response.status = request.get_header_value("X-Status").empty() ? 200 : std::stoi(request.get_header_value("X-Status"));
            response.set_content(nlohmann::json{{"method", request.method},
                                                {"body", request.body},
                                                {"test", request.get_header_value("X-Test")}}.dump(),
                                 "application/json");
        });
        server.Get("/echo", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content("{}", "application/json");
        });
        server.Get("/big", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content(std::string(2048, 'x'), "text/plain");
        });
        // Holds its answer back until Open() is called. The request is counted before the wait, so
        // a test that sees the count rise knows the request is in flight and unanswered.
        server.Get("/gate", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return open; });
            response.set_content("late", "text/plain");
        });
        // The system picks a free port, and binding before the thread starts means the port is
        // known by the time Url() needs it.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    // The order matters. The client goes first, then the gate opens, because a handler still
    // waiting there would keep the server from finishing. Only after stop() does listen_after_bind
    // return and let the join end.
    void TearDown() override {
        client.reset();
        Open();
        server.stop();
        thread.join();
    }
    void Open() {
        // Setting the flag under the mutex keeps a handler from missing the wake-up between its
        // check of the flag and its sleep.
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    HttpRequest Request(const std::string& method, const std::string& path) {
        HttpRequest request;
        request.method = method;
        request.url = Url(path);
        return request;
    }
    // Sends and runs deliveries until the answer has come; the bound only stops a broken run.
    HttpResponse Exchange(HttpRequest request) {
        std::optional<HttpResponse> answer;
        client->Send(std::move(request), [&](HttpResponse response) { answer = std::move(response); });
        EXPECT_FALSE(answer) << "never inside Send";
        EXPECT_TRUE(DeliverUntil([&] { return answer.has_value(); }));
        return answer.value_or(HttpResponse{});
    }
    // The condition is tested before each round, so one that already holds returns at once without
    // a delivery. After 30 seconds the loop gives up and the last check decides the result.
    bool DeliverUntil(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            client->DeliverCompleted();
        }
        return condition();
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::atomic<int> requests{0};
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::unique_ptr<HttpClient> client = MakeHttpClient();
};

TEST_F(CurlHttpClientTest, AnAnswerOfAnyStatusComesWithItsBody) {
    auto request = Request("POST", "/echo");
    request.headers = {{"X-Test", "yes"}};
    request.body = R"({"score": 5})";
    // Exchange takes its own copy, so the request can be compared below and sent again with one
    // more header.
    auto answer = Exchange(request);
    EXPECT_EQ(answer.status, 200) << answer.error;
    auto echo = nlohmann::json::parse(answer.body);
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["body"], request.body);
    EXPECT_EQ(echo["test"], "yes");

    request.headers.emplace_back("X-Status", "422");
    auto refused = Exchange(request);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(nlohmann::json::parse(refused.body)["test"], "yes");
}

struct Refused {
    const char* name;
    HttpRequest request;
    // GoogleTest prints parameters through this function, so a failure shows the case name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const Refused& value, std::ostream* out) { *out << value.name; }
};

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class RefusedRequestTest : public CurlHttpClientTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedRequestTest, NeverGoesOut) {
    HttpRequest request = GetParam().request;
    // The cases are built before any server has a port, so an empty url stands for the echo
    // address, filled in here.
    if (request.url.empty()) request.url = Url("/echo");
    auto answer = Exchange(request);
    // Status 0 together with an error text means that no HTTP answer was received, as opposed to
    // an error status sent by the server.
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_EQ(Exchange(Request("GET", "/echo")).status, 200) << "the client goes on";
    EXPECT_EQ(requests, 1) << "only the request after it reached the server";
}

HttpRequest With(const std::string& method, const std::string& url,
                 std::vector<std::pair<std::string, std::string>> headers = {}) {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = std::move(headers);
    return request;
}

// The first two cases have an unusable URL, the others a good URL with a broken header or method.
// Written out unchanged, the method of the last case would form a request line for /other by
// itself, and the line breaks in the headers would start headers of their own.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequestTest,
    ::testing::Values(Refused{"NotHttp", With("GET", "file:///etc/passwd")},
                      Refused{"NoScheme", With("GET", "127.0.0.1/echo")},
                      Refused{"LineBreakInAHeader", With("POST", "", {{"X-Test", "a\r\nInjected: 1"}})},
                      Refused{"LineFeedInAHeader", With("POST", "", {{"X-Test", "a\nInjected: 1"}})},
                      Refused{"ColonInAHeaderName", With("POST", "", {{"X-Test: b\r\nX", "a"}})},
                      Refused{"EmptyHeaderName", With("POST", "", {{"", "a"}})},
                      Refused{"SpaceInTheMethod", With("GET /other HTTP/1.1\r\nX:", "")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurlHttpClientTest, AnAnswerOverTheCapIsNoAnswer) {
    auto request = Request("GET", "/big");
    // The body has 2048 bytes, so this cap is one byte short and the next is an exact fit: the
    // limit itself is still allowed. Over the cap the body comes back empty, not cut off.
    request.maxAnswerBytes = 2047;
    auto over = Exchange(request);
    EXPECT_EQ(over.status, 0);
    EXPECT_TRUE(over.body.empty());
    request.maxAnswerBytes = 2048;
    auto within = Exchange(request);
    EXPECT_EQ(within.status, 200) << within.error;
    EXPECT_EQ(within.body.size(), 2048u);
}

TEST_F(CurlHttpClientTest, ACancelledRequestNeverCompletesAndTheClientGoesOn) {
    bool completed = false;
    auto id = client->Send(Request("GET", "/gate"), [&](HttpResponse) { completed = true; });
    while (requests == 0) std::this_thread::yield();
    // Cancelled only once the handler has counted the request, so this covers a transfer under way
    // and not one still queued.
    client->Cancel(id);
    Open();
    EXPECT_EQ(Exchange(Request("GET", "/echo")).status, 200);
    // Opening the gate let the server send its answer, and one more delivery gives a wrongly kept
    // completion its chance to run.
    client->DeliverCompleted();
    EXPECT_FALSE(completed);
}

TEST_F(CurlHttpClientTest, GoingAwayEndsARequestThatIsNeverAnswered) {
    bool completed = false;
    auto request = Request("GET", "/gate");
    request.timeoutMilliseconds = 24L * 3600 * 1000;  // only the client's end stops it in a test's lifetime
    client->Send(request, [&](HttpResponse) { completed = true; });
    while (requests == 0) std::this_thread::yield();
    // The gate is still closed here, so the destructor has to abort the transfer; if it waited for
    // the answer, the test would hang.
    client.reset();
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace blocks::platform
