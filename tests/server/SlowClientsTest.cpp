// Clients that send slowly, stay idle, half-close or open too many connections: the service
// keeps answering everybody else, and cuts each of them off by its deadline.
#include "Processes.h"
#include "server/ScoreService.h"
#include "server/SqliteScoreStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace blocks::server {
namespace {

using testing::RawClient;
using testing::TempFolder;
using testing::WaitFor;

// Two loopback addresses, so that connections from one do not use up the other's share of the
// per-address cap.
constexpr const char* kMisbehaving = "127.0.0.3";
constexpr const char* kLegitimate = "127.0.0.2";
// Fewer than the connections that any kind of misbehaviour opens: with 12 of them on 4 workers, a
// server that gave each connection a worker of its own would have none left.
constexpr int kWorkers = 4;
constexpr size_t kPerAddressCap = 16;

// How one kind of client misbehaves: what it does at once, then what it sends on every tick.
struct Misbehaviour {
    // Names the case in test output and, with all but letters and digits removed, in the test's
    // name, so it must stay distinct after that.
    const char* what;
    size_t connections;
    // Runs once for each connection, on the test's thread, right after it is opened.
    std::function<void(RawClient&)> start;
    std::string trickle;  // sent a byte per tick, over and over; empty for none
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the bytes of
// the struct.
void PrintTo(const Misbehaviour& misbehaviour, std::ostream* out) { *out << misbehaviour.what; }

const std::string kRegistration = R"({"device":"legitimate-phone","secret":"0123456789abcdef"})";

std::string RegistrationRequest() {
    return "POST /v1/players HTTP/1.1\r\nHost: scores\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(kRegistration.size()) + "\r\n\r\n" + kRegistration;
}

// The first four kinds open 12 connections, below the cap of 16, so that only a deadline can cut
// them off. The last opens 24, which is 8 too many.
const std::vector<Misbehaviour> kMisbehaviours{
    {"headers a byte at a time", 12, [](RawClient&) {},
     "POST /v1/players HTTP/1.1\r\nHost: scores\r\nX-Padding: " + std::string(4000, 'p')},
    {"a body a byte at a time", 12,
     [](RawClient& client) { client.Send("POST /v1/players HTTP/1.1\r\nHost: scores\r\nContent-Length: 2000\r\n\r\n{"); },
     std::string(1999, ' ')},
    {"idle keep-alive", 12,
     [](RawClient& client) {
         client.Send("GET /healthz HTTP/1.1\r\nHost: scores\r\n\r\n");
         // The answer is read so that the connection is idle between requests, not still waiting
         // for a reply. HTTP/1.1 keeps it open by default.
         client.ReadStatus(std::chrono::seconds(30));
     },
     ""},
    {"half-closed after part of a request", 12,
     [](RawClient& client) {
         client.Send("POST /v1/players HTTP/1.1\r\nHost: scores\r\nContent-Length: 100\r\n\r\n{");
         // Ends only the sending side: the server sees the end of input with 99 of the 100 bytes
         // missing, while this side can still read.
         client.ShutdownWrite();
     },
     ""},
    {"more than the per-address cap", kPerAddressCap + 8, [](RawClient&) {}, ""},
};

class SlowClientsTest : public ::testing::TestWithParam<Misbehaviour> {
protected:
    // Starts a service whose request and idle timeouts are the same, so one number decides for
    // both half-sent requests and silent connections. Port 0 lets the system choose, and the port
    // is stored before the thread starts, so clients made afterwards can use it.
    void Serve(std::chrono::milliseconds deadlines) {
        ServiceOptions options{.boards = {"demo_leaderboard_classic"}, .threads = kWorkers};
        options.connections.maxConnectionsPerAddress = kPerAddressCap;
        options.connections.requestTimeout = deadlines;
        options.connections.idleTimeout = deadlines;
        service = std::make_unique<ScoreService>(store, SessionTokens("a test key of thirty-two bytes..."), NameRules(),
                                                 options);
        port = service->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        server = std::thread([this] { service->Run(); });
    }
    // Opens all connections first and starts the trickling thread last. That thread walks the
    // client list without a lock, so nothing may be added to the list once it runs.
    void Misbehave() {
        const auto& misbehaviour = GetParam();
        for (size_t i = 0; i < misbehaviour.connections; ++i) {
            clients.push_back(std::make_unique<RawClient>(port, kMisbehaving));
            misbehaviour.start(*clients.back());
        }
        if (misbehaviour.trickle.empty()) return;
        trickler = std::thread([this, &misbehaviour] {
            for (size_t sent = 0; !stopTrickling; ++sent) {
                // Each tick sends the same single byte to every client, and the remainder starts
                // the text over at its end: with 1999 bytes, tick 1999 sends byte 0 again.
                for (auto& client : clients) client->Send(std::string_view(misbehaviour.trickle).substr(sent % misbehaviour.trickle.size(), 1));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    // The trickler is joined first because it uses the clients, and Stop() precedes the join of
    // the server thread because Run() has to return for that to finish. The checks cover kinds
    // that start no trickler and a Serve() that gave up early.
    void TearDown() override {
        stopTrickling = true;
        if (trickler.joinable()) trickler.join();
        if (service) service->Stop();
        if (server.joinable()) server.join();
    }

    // The order of the members matters. They are destroyed in reverse, so the service goes before
    // the store it was given, and the store before the folder that holds its file.
    TempFolder folder{"slow_clients"};
    SqliteScoreStore store{(folder / "scores.db").string()};
    std::unique_ptr<ScoreService> service;
    std::thread server, trickler;
    std::atomic<bool> stopTrickling{false};
    std::vector<std::unique_ptr<RawClient>> clients;
    int port = 0;
};

// With deadlines of five minutes and an answer due in four seconds, the service cannot pass by
// first getting rid of the slow clients. It has to answer while it still holds them.
TEST_P(SlowClientsTest, ALegitimateRequestIsAnsweredWhileTheyHang) {
    Serve(std::chrono::minutes(5));
    Misbehave();
    RawClient legitimate(port, kLegitimate);
    ASSERT_TRUE(legitimate.Send(RegistrationRequest()));
    // The bound only keeps a broken run short; an answer takes milliseconds.
    EXPECT_EQ(legitimate.ReadStatus(std::chrono::seconds(4)), 201);
}

// A trickling client sends a byte every 100 ms against a deadline of 300 ms. A deadline that began
// again with each byte would never run out, so this also requires one that counts from a fixed
// point.
TEST_P(SlowClientsTest, EachIsCutOffByItsDeadline) {
    Serve(std::chrono::milliseconds(300));
    Misbehave();
    for (auto& client : clients)
        EXPECT_TRUE(WaitFor([&] { return client->ClosedByServer(); }, std::chrono::seconds(20)));
    // Connects from the address that misbehaved, to see that closed connections no longer count
    // towards its cap.
    RawClient legitimate(port, kMisbehaving);
    ASSERT_TRUE(legitimate.Send(RegistrationRequest()));
    EXPECT_EQ(legitimate.ReadStatus(std::chrono::seconds(4)), 201) << "the address may connect again";
}

INSTANTIATE_TEST_SUITE_P(Misbehaviours, SlowClientsTest, ::testing::ValuesIn(kMisbehaviours),
                         [](const auto& info) {
                             // GoogleTest does not take spaces or hyphens in test names, so "idle
                             // keep-alive" becomes "idlekeepalive".
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

struct Cap {
    const char* what;
    size_t perAddress, total;
    const char* thirdFrom;  // the first two come from kMisbehaving
    int refusal;
};

void PrintTo(const Cap& cap, std::ostream* out) { *out << cap.what; }

class ConnectionCapTest : public ::testing::TestWithParam<Cap> {};

// Both cases set one cap to 2 and the other to 100, then open three connections. The two that fit
// stay silent until the third has been refused, so they count as connections without having sent a
// request.
TEST_P(ConnectionCapTest, AConnectionBeyondTheCapIsRefusedAndThoseWithinAreServed) {
    TempFolder folder{"connection_cap"};
    SqliteScoreStore store((folder / "scores.db").string());
    ServiceOptions options{.boards = {"b"}, .threads = kWorkers};
    options.connections.maxConnectionsPerAddress = GetParam().perAddress;
    options.connections.maxConnections = GetParam().total;
    ScoreService service(store, SessionTokens("a test key of thirty-two bytes..."), NameRules(), options);
    int port = service.Bind("127.0.0.1", 0);
    std::thread server([&] { service.Run(); });
    // Declared in this order because the order of connecting decides which one is over the cap.
    RawClient first(port, kMisbehaving), second(port, kMisbehaving), third(port, GetParam().thirdFrom);
    third.Send("GET /healthz HTTP/1.1\r\nHost: scores\r\n\r\n");
    EXPECT_EQ(third.ReadStatus(std::chrono::seconds(4)), GetParam().refusal);
    if (GetParam().refusal == 429) {
        // The leading line break ties the match to the start of a header line, so the text inside
        // another header's value does not count.
        EXPECT_NE(third.LastHead().find("\r\nRetry-After: "), std::string::npos) << third.LastHead();
    }
    first.Send("GET /healthz HTTP/1.1\r\nHost: scores\r\n\r\n");
    EXPECT_EQ(first.ReadStatus(std::chrono::seconds(4)), 200) << "those within the cap are served";
    service.Stop();
    server.join();
}

// In the first row all three share an address and break the cap of 2 with 429. In the second the
// third has an address of its own, well under 100, so only the total of 2 can refuse it, with 503.
INSTANTIATE_TEST_SUITE_P(Caps, ConnectionCapTest,
                         ::testing::Values(Cap{"per_address", 2, 100, kMisbehaving, 429},
                                           Cap{"in_all", 100, 2, kLegitimate, 503}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace blocks::server
