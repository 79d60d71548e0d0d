// The steps of the score service client over an HTTP client the test answers by hand: one call
// at a time, each answered only from DeliverCompleted(), a refused token renewed once, and the
// client's own sign-in tried again at due times instead of waiting.
#include "FakeHttpClient.h"
#include "platform/services/game_services/HttpGameServices.h"
#include "platform/services/game_services/ScoreRange.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace blocks::platform {
namespace {

using testing::FakeHttpClient;
using namespace std::chrono_literals;

// Drives the client on a single thread with a fake HTTP client and a clock that moves when the
// test moves it, so no test here waits or opens a connection.
class HttpGameServicesStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder);
        auto http = std::make_unique<FakeHttpClient>();
        // The plain pointer is taken before ownership moves into the client; it stays usable until
        // `services` is reset.
        fake = http.get();
        // The base URL ends in a slash on purpose: the tests expect addresses with a single one
        // before "v1". The clock reads the fixture's `now`, so adding to it moves the client's
        // time.
        services = std::make_unique<HttpGameServices>("http://scores.test/", folder, std::move(http), 2000,
                                                      BackoffPolicy{1, 4, 0}, [this] { return now; });
    }
    void TearDown() override {
        services.reset();
        std::filesystem::remove_all(folder);
    }

    // Answers the last request sent, then runs one frame's deliveries.
    void Answer(long status, const std::string& body = "") {
        // Status 0 plays a connection that failed, and carries an error text instead of an answer.
        // The delivery below may send the next request, so Last() can differ afterwards.
        fake->AnswerLast({status, body, status == 0 ? "connection refused" : ""});
        services->DeliverCompleted();
    }
    static std::string Account(const std::string& token) {
        return nlohmann::json{{"playerId", "player-1"}, {"token", token}}.dump();
    }
    const HttpRequest& Last() const { return fake->sent.back().request; }
    static std::string Authorization(const HttpRequest& request) {
        for (const auto& [name, value] : request.headers)
            if (name == "Authorization") return value;
        return "";
    }
    // Writes through a reference, so the optional has to outlive the call. While it is empty, the
    // call has not been answered.
    ResultCallback Into(std::optional<ServiceResult>& result) {
        return [&result](const ServiceResult& answer) { result = answer; };
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("blocks_steps_" + std::to_string(::getpid()) + "_" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::chrono::steady_clock::time_point now{};
    FakeHttpClient* fake = nullptr;
    std::unique_ptr<HttpGameServices> services;
};

// Three calls are made but one request is out: the sign-in that the first report needs. The score
// one above the limit is refused without being sent, so the second request is the first report.
TEST_F(HttpGameServicesStepsTest, CallsGoOutOneAtATimeAndAnswerOnlyFromDeliverCompleted) {
    std::optional<ServiceResult> first, second, beyond;
    services->ReportScore(10, "classic", Into(first));
    EXPECT_TRUE(fake->sent.empty()) << "nothing goes out before activation";
    services->Activate();
    services->ReportScore(20, "classic", Into(second));
    services->ReportScore(kMaxLeaderboardScore + 1, "classic", Into(beyond));
    EXPECT_FALSE(beyond) << "not even a refusal is answered inside the call";
    ASSERT_EQ(fake->sent.size(), 1u);
    EXPECT_EQ(Last().method, "POST");
    EXPECT_EQ(Last().url, "http://scores.test/v1/players");

    Answer(200, Account("token-1"));
    ASSERT_TRUE(beyond);
    EXPECT_TRUE(beyond->refused);
    EXPECT_TRUE(services->IsAuthenticated());
    ASSERT_EQ(fake->sent.size(), 2u) << "the second report waits for the first";
    EXPECT_EQ(Last().url, "http://scores.test/v1/leaderboards/classic/scores");
    EXPECT_EQ(nlohmann::json::parse(Last().body)["score"], 10);
    EXPECT_EQ(Authorization(Last()), "Bearer token-1");

    // Queues the answer without running deliveries, unlike Answer(), to show that its arrival
    // alone calls nothing back.
    fake->AnswerLast({200, R"({"best": 10, "rank": 1})", ""});
    EXPECT_FALSE(first) << "an answer is delivered by DeliverCompleted, not when it comes";
    services->DeliverCompleted();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->success) << first->message;
    ASSERT_EQ(fake->sent.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(Last().body)["score"], 20);
    Answer(500, R"({"error": "store down"})");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->success);
    EXPECT_EQ(second->message, "store down");
}

// The first 401 is not reported to the caller: the client registers again and repeats the call
// with token-2. When the repeated call is refused as well, the caller gets the failure.
TEST_F(HttpGameServicesStepsTest, ARefusedTokenIsRenewedOnceAndTheCallSentAgainWithTheNewOne) {
    services->Activate();
    Answer(200, Account("token-1"));
    std::optional<ServiceResult> renewed, refused;
    services->UpdateName("Ann", Into(renewed));
    Answer(401, R"({"error": "expired"})");
    EXPECT_EQ(Last().url, "http://scores.test/v1/players") << "registers again for a new token";
    Answer(200, Account("token-2"));
    EXPECT_EQ(Last().url, "http://scores.test/v1/players/me/name");
    EXPECT_EQ(Authorization(Last()), "Bearer token-2");
    Answer(200, R"({"userName": "Ann"})");
    ASSERT_TRUE(renewed);
    EXPECT_TRUE(renewed->success) << renewed->message;

    // Counted from here, the refused update makes three requests: the name, the sign-in that
    // brings token-3, and the name again.
    const auto sentBefore = fake->sent.size();
    services->UpdateName("Bob", Into(refused));
    Answer(401);
    Answer(200, Account("token-3"));
    Answer(401);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->success);
    EXPECT_EQ(refused->message, "the score service refused the token");
    EXPECT_EQ(fake->sent.size() - sentBefore, 3u) << "the call twice, one sign-in between, no more";
}

TEST_F(HttpGameServicesStepsTest, TheOwnSignInIsTriedAgainAtGrowingDueTimesWithoutWaiting) {
    services->Activate();
    const auto start = now;
    Answer(0);
    // Pairs the wait after a failure with the number of requests sent once it is over. One
    // millisecond before the end of the first wait there is still 1 request, and at 1 second there
    // are 2; the later attempts come 3 and 7 seconds after the start.
    for (auto [wait, attempts] : {std::pair{1s, 2u}, std::pair{2s, 3u}, std::pair{4s, 4u}}) {
        now += wait - 1ms;
        services->DeliverCompleted();
        EXPECT_EQ(fake->sent.size(), attempts - 1) << "not yet due after " << (now - start).count();
        now += 1ms;
        services->DeliverCompleted();
        ASSERT_EQ(fake->sent.size(), attempts);
        EXPECT_EQ(Last().url, "http://scores.test/v1/players");
        Answer(0);
    }

    // A call does not wait for the due time: it signs in at once.
    std::optional<ServiceResult> report;
    // The clock has not moved since the fourth failure, so the fifth request is a sign-in made for
    // this report. The report itself is the sixth, and an hour later the count is still six.
    services->ReportScore(30, "classic", Into(report));
    ASSERT_EQ(fake->sent.size(), 5u);
    Answer(200, Account("token-1"));
    Answer(200, R"({"best": 30, "rank": 1})");
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->success) << report->message;
    now += 1h;
    services->DeliverCompleted();
    EXPECT_EQ(fake->sent.size(), 6u) << "signed in: no more sign-ins of its own";
}

}  // namespace
}  // namespace blocks::platform
