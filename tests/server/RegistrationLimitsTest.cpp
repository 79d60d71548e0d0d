// New device accounts are limited per client address and for the whole instance; a known
// device signing in again costs nothing, and a refusal says when to come back.
#include "Processes.h"
#include "server/ScoreService.h"
#include "server/SqliteScoreStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace blocks::server {
namespace {

using testing::RawClient;
using testing::TempFolder;

// Seconds times a million give microseconds, the unit of nowMicros and refillMicros.
constexpr std::int64_t kStart = 1'800'000'000LL * 1'000'000;

// Each row sets one limit to 5 and the other to 0, which leaves that other limit out, so a refusal
// can come only from the limit under test.
struct Budget {
    const char* what;
    int perAddressPerMinute;
    int perSecond;
    // Five a minute refill one in 60 s / 5 = 12'000'000 microseconds, five a second one in 1 s / 5
    // = 200'000.
    std::int64_t refillMicros;  // time after which one more account may be made
    bool otherAddressesWait;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Budget.
void PrintTo(const Budget& budget, std::ostream* out) { *out << budget.what; }

class RegistrationLimitsTest : public ::testing::TestWithParam<Budget> {
protected:
    void SetUp() override {
        ServiceOptions options{.boards = {"b"},
                               .registrationsPerAddressPerMinute = GetParam().perAddressPerMinute,
                               .registrationsPerSecond = GetParam().perSecond,
                               .threads = 2,
                               .nowMicros = [this] { return now.load(); }};
        service = std::make_unique<ScoreService>(store, SessionTokens("a test key of thirty-two bytes..."), NameRules(),
                                                 options);
        // Port 0 lets the system pick a free port. Binding comes before the thread starts, so the
        // port is known before the first request.
        port = service->Bind("127.0.0.1", 0);
        server = std::thread([this] { service->Run(); });
    }
    void TearDown() override {
        // Stop makes Run return; joining first would wait forever.
        service->Stop();
        server.join();
    }
    // The status of a registration of `device` from `from`, with the answer's head.
    int Register(const std::string& device, const char* from, std::string* head = nullptr) {
        auto body = nlohmann::json{{"device", device}, {"secret", "0123456789abcdef"}}.dump();
        RawClient client(port, from);
        client.Send("POST /v1/players HTTP/1.1\r\nHost: s\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\n\r\n" + body);
        int status = client.ReadStatus(std::chrono::seconds(10));
        if (head) *head = client.LastHead();
        return status;
    }

    TempFolder folder{"registrations"};
    SqliteScoreStore store{(folder / "scores.db").string()};
    // Atomic because the service's threads read it while the test moves it, and declared before
    // the service so that it outlives it.
    std::atomic<std::int64_t> now{kStart};
    std::unique_ptr<ScoreService> service;
    std::thread server;
    int port = 0;
};

TEST_P(RegistrationLimitsTest, NewDevicesBeyondTheBudgetWaitAndKnownOnesSignInFreely) {
    // Must equal the nonzero limit in every Budget row.
    constexpr int kBudget = 5;
    for (int i = 0; i < kBudget - 1; ++i) EXPECT_EQ(Register("phone" + std::to_string(i), "127.0.0.3"), 201);
    // These fifteen sign-ins come before the fifth new device: if they were charged, phone-last
    // would get 429.
    for (int i = 0; i < 3 * kBudget; ++i) EXPECT_EQ(Register("phone0", "127.0.0.3"), 200) << "signing in again";
    EXPECT_EQ(Register("phone-last", "127.0.0.3"), 201);

    std::string head;
    EXPECT_EQ(Register("one-too-many", "127.0.0.3", &head), 429);
    EXPECT_NE(head.find("\r\nRetry-After: "), std::string::npos) << head;
    EXPECT_EQ(Register("elsewhere", "127.0.0.4"), GetParam().otherAddressesWait ? 429 : 201);

    // Moving the clock replaces real waiting. The answer is 201 and not 200, so the refused
    // attempt left no account behind.
    now += GetParam().refillMicros;
    EXPECT_EQ(Register("one-too-many", "127.0.0.3"), 201) << "the budget refills";
}

INSTANTIATE_TEST_SUITE_P(Budgets, RegistrationLimitsTest,
                         ::testing::Values(Budget{"per_address", 5, 0, 12'000'000, false},
                                           Budget{"per_instance", 0, 5, 200'000, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace blocks::server
