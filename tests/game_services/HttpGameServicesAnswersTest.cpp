// The score service client against a service that answers badly: every answer of the wrong
// shape or type is a failed call (never a crash), and a token that would not be a safe header
// value is never used.
#include "FakeScoreService.h"
#include "platform/services/game_services/HttpGameServices.h"
#include "platform/services/game_services/ScoreServiceAnswers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <unistd.h>

namespace blocks::platform {
namespace {

using testing::FakeScoreService;
using Call = FakeScoreService::Call;

// Runs the client's deliveries until the condition holds; the bound only stops a broken run.
bool WaitFor(HttpGameServices& client, const std::function<bool()>& condition) {
    // The service answers from another thread, so real time has to pass between tries. The
    // condition is tested before the deadline and before the first sleep, so one that already
    // holds returns at once; after 30 seconds the result is false and the caller's expectation
    // fails instead of the run hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        client.DeliverCompleted();
    }
    return true;
}

// Sets a real client against the fake service over loopback. A test scripts the service first,
// then calls Client(), and then uses Ranking() or Await() to turn an asynchronous call into a
// plain return value.
class HttpGameServicesAnswersTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The client goes first, so that it no longer exists when its folder is removed, and while
        // the service it talks to is still up.
        client.reset();
        std::filesystem::remove_all(folder);
    }
    // Makes a new activated client in place of the one before. Activation starts a sign-in by
    // itself, so an answer to Register has to be scripted before this call.
    HttpGameServices& Client() {
        std::filesystem::create_directories(folder);
        client = std::make_unique<HttpGameServices>(service.Url(), folder, 2000, BackoffPolicy{0.005, 0.02, 0});
        client->Activate();
        return *client;
    }
    // Asks for a ranking and runs deliveries until the callback has filled `answer`. The callback
    // writes to a local through a reference, which is why the wait happens in here.
    std::pair<ServiceResult, RankingPage> Ranking() {
        std::optional<std::pair<ServiceResult, RankingPage>> answer;
        client->LoadRanking({"classic", TimeSpan::All, 1, 20},
                            [&](const ServiceResult& result, const RankingPage& page) { answer.emplace(result, page); });
        EXPECT_TRUE(WaitFor(*client, [&] { return answer.has_value(); }));
        // After a timeout there is no answer; the default pair lets the test report its failures
        // rather than throw.
        return answer.value_or(std::pair<ServiceResult, RankingPage>{});
    }
    // Does the same for calls that end in a plain result: `call` gets the callback and has to
    // start the operation with it.
    ServiceResult Await(const std::function<void(ResultCallback)>& call) {
        std::optional<ServiceResult> result;
        call([&](const ServiceResult& answer) { result = answer; });
        EXPECT_TRUE(WaitFor(*client, [&] { return result.has_value(); }));
        return result.value_or(ServiceResult{});
    }

    FakeScoreService service;
    // The process id keeps test processes running side by side apart, and the fixture's address
    // does so for fixtures alive in one process.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("blocks_answers_" + std::to_string(::getpid()) + "_" +
                                    std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::unique_ptr<HttpGameServices> client;
};

// One row of a table of answers. The name becomes the end of the test's name, so it has to be
// unique in its table and made of characters that GoogleTest allows there.
struct BadAnswer {
    const char* name;
    int status;
    const char* body;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second one.
class MalformedRankingTest : public HttpGameServicesAnswersTest, public ::testing::WithParamInterface<BadAnswer> {};

// The bad answer is scripted for one call, so the second ranking gets the default page. That also
// means a client that silently repeated the failed call would succeed and break the first
// expectation.
TEST_P(MalformedRankingTest, IsAFailedCallAndTheClientGoesOn) {
    Client();
    service.Answers(Call::Ranking, {GetParam().status, GetParam().body}, 1);
    auto [result, page] = Ranking();
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(page.entries.empty());
    EXPECT_FALSE(page.self);

    // A failed call must not leave the client stuck: the same client now has to read the default
    // page, one entry with Ann at 10 points and rank 1.
    auto [next, nextPage] = Ranking();
    EXPECT_TRUE(next.success) << next.message;
    EXPECT_EQ(nextPage.entries, (std::vector<RankingEntry>{{"player-1", "Ann", 10, 1}}));
}

constexpr const char* kEntry = R"({"i": "p", "n": "Ann", "s": 10, "r": 1})";

// Most rows spoil a single thing in an otherwise acceptable page. A missing "self" is refused
// although a null one is fine, as the default page shows. 5000000000 is a valid 64-bit integer but
// lies above 2147483647, while the huge score does not fit 64 bits either. The body of ServerError
// is well formed, so its status alone has to fail the call.
INSTANTIATE_TEST_SUITE_P(
    Answers, MalformedRankingTest,
    ::testing::Values(
        BadAnswer{"MoreIsText", 200, R"({"entries": [], "self": null, "more": "yes"})"},
        BadAnswer{"MoreIsNumber", 200, R"({"entries": [], "self": null, "more": 1})"},
        BadAnswer{"MoreMissing", 200, R"({"entries": [], "self": null})"},
        BadAnswer{"SelfMissing", 200, R"({"entries": [], "more": false})"},
        BadAnswer{"EntriesMissing", 200, R"({"self": null, "more": false})"},
        BadAnswer{"EntriesAnObject", 200, R"({"entries": {}, "self": null, "more": false})"},
        BadAnswer{"EntryNotAnObject", 200, R"({"entries": [7], "self": null, "more": false})"},
        BadAnswer{"ScoreIsText", 200, R"({"entries": [{"i": "p", "n": "A", "s": "10", "r": 1}], "self": null, "more": false})"},
        BadAnswer{"ScoreIsFractional", 200, R"({"entries": [{"i": "p", "n": "A", "s": 1.5, "r": 1}], "self": null, "more": false})"},
        BadAnswer{"ScoreHuge", 200, R"({"entries": [{"i": "p", "n": "A", "s": 99999999999999999999999, "r": 1}], "self": null, "more": false})"},
        BadAnswer{"ScoreBeyondInt", 200, R"({"entries": [{"i": "p", "n": "A", "s": 5000000000, "r": 1}], "self": null, "more": false})"},
        BadAnswer{"ScoreNegative", 200, R"({"entries": [{"i": "p", "n": "A", "s": -3, "r": 1}], "self": null, "more": false})"},
        BadAnswer{"RankZero", 200, R"({"entries": [{"i": "p", "n": "A", "s": 10, "r": 0}], "self": null, "more": false})"},
        BadAnswer{"IdIsNumber", 200, R"({"entries": [{"i": 5, "n": "A", "s": 10, "r": 1}], "self": null, "more": false})"},
        BadAnswer{"NameIsNumber", 200, R"({"entries": [{"i": "p", "n": 5, "s": 10, "r": 1}], "self": null, "more": false})"},
        BadAnswer{"RankMissing", 200, R"({"entries": [{"i": "p", "n": "A", "s": 10}], "self": null, "more": false})"},
        BadAnswer{"SelfIsText", 200, R"({"entries": [], "self": "me", "more": false})"},
        BadAnswer{"SelfMalformed", 200, R"({"entries": [], "self": {"i": "p"}, "more": false})"},
        BadAnswer{"TopLevelArray", 200, R"([{"entries": []}])"},
        BadAnswer{"Html", 200, "<html><body>Welcome</body></html>"},
        BadAnswer{"Empty", 200, ""},
        BadAnswer{"ServerError", 500, R"({"entries": [], "self": null, "more": false})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The token is a std::string, not a C string, because one row holds a zero byte and would
// otherwise end there.
struct UnsafeToken {
    const char* name;
    std::string token;
};

class UnsafeTokenTest : public HttpGameServicesAnswersTest, public ::testing::WithParamInterface<UnsafeToken> {};

// The JSON writer escapes control characters, so the token arrives in a valid answer and it is up
// to the client to refuse it. The script has no count, so a repeated sign-in meets the same token.
TEST_P(UnsafeTokenTest, FailsTheSignInAndIsNeverSent) {
    nlohmann::json account{{"playerId", "player-1"}, {"token", GetParam().token}};
    service.Answers(Call::Register, {200, account.dump()});
    Client();
    EXPECT_FALSE(Await([&](auto done) { client->Authenticate(done); }).success);
    // A report needs a sign-in first, which brings the same unusable token, so this call has to
    // fail without reaching the service.
    EXPECT_FALSE(Await([&](auto done) { client->ReportScore(10, "classic", done); }).success);
    EXPECT_FALSE(client->IsAuthenticated());
    EXPECT_TRUE(service.Requests(Call::Report).empty()) << "no call goes out with that token";
    // Had a line break in the token gone out in a header, the rest of it would have arrived as a
    // header of its own, and the service records the headers of the requests it serves.
    for (const auto& request : service.AllRequests()) EXPECT_FALSE(request.headers.count("Injected"));
}

// The length 9 counts the zero byte: 3 letters, the zero and 5 more letters. The oversized token
// is made of plain letters, so nothing but its length can be the reason to refuse it.
INSTANTIATE_TEST_SUITE_P(Tokens, UnsafeTokenTest,
                         ::testing::Values(UnsafeToken{"CarriageReturnLineFeed", "x\r\nInjected: 1"},
                                           UnsafeToken{"LineFeed", "x\nInjected: 1"},
                                           UnsafeToken{"CarriageReturn", "x\rInjected: 1"},
                                           UnsafeToken{"Tab", "tab\there"},
                                           UnsafeToken{"Nul", std::string("nul\0after", 9)},
                                           UnsafeToken{"Space", "with space"},
                                           UnsafeToken{"Delete", "del\x7f"},
                                           UnsafeToken{"NotAscii", "t\xc3\xb6ken"},
                                           UnsafeToken{"Empty", ""},
                                           UnsafeToken{"Oversized", std::string(5000, 'a')}),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes through a numeric id, a numeric token, an empty id, an array and a body that is not JSON.
// Each pass scripts its answer before making a new client, so the sign-in started by activation
// already meets it.
TEST_F(HttpGameServicesAnswersTest, AnAccountAnswerOfTheWrongTypesIsAFailedSignIn) {
    for (const char* body : {R"({"playerId": 7, "token": "abc"})", R"({"playerId": "p", "token": 7})",
                             R"({"playerId": "", "token": "abc"})", R"(["abc"])", "<html>"}) {
        service.Answers(Call::Register, {200, body});
        Client();
        EXPECT_FALSE(Await([&](auto done) { client->Authenticate(done); }).success) << body;
        EXPECT_FALSE(client->IsAuthenticated()) << body;
    }
}

}  // namespace
}  // namespace blocks::platform

namespace blocks::platform {
namespace {

// Today's daily challenge is taken only with the contract's shape: anything else leaves the
// entry unavailable rather than showing a state the service never sent.
class DailyAnswerTest : public ::testing::TestWithParam<BadAnswer> {};

// Calls the reader directly, with no service or client, so the status in the row plays no part. A
// refusal also has to say what is wrong.
TEST_P(DailyAnswerTest, OfAnotherShapeIsRefused) {
    std::string problem;
    EXPECT_FALSE(ReadDailyAnswer(json::ParseUntrusted(GetParam().body), problem)) << GetParam().name;
    EXPECT_FALSE(problem.empty());
}

// The counterpart to the refusals: a complete answer has to be taken with its values intact, so a
// reader that refused everything would fail here.
TEST(DailyAnswerReadTest, TakesAPlayedDayWithTheOwnEntry) {
    std::string problem;
    auto status = ReadDailyAnswer(
        json::ParseUntrusted(R"({"leaderboard": "daily", "day": 20810, "played": true,
                                 "self": {"i": "p", "n": "Ann", "s": 40, "r": 3}, "nextInSeconds": 5400})"),
        problem);
    // Stops the test here if the answer was refused, since the lines below dereference the status.
    ASSERT_TRUE(status) << problem;
    EXPECT_EQ(status->leaderboardId, "daily");
    EXPECT_EQ(status->day, 20810);
    EXPECT_TRUE(status->played);
    EXPECT_EQ(status->self, (RankingEntry{"p", "Ann", 40, 3}));
    EXPECT_EQ(status->nextInSeconds, 5400);
}

// The last numeric rows sit just outside the accepted seconds: a day has 86400, so 86401 is
// refused, and so is 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, DailyAnswerTest,
    ::testing::Values(
        BadAnswer{"NoBoard", 200, R"({"day": 1, "played": false, "self": null, "nextInSeconds": 60})"},
        BadAnswer{"EmptyBoard", 200, R"({"leaderboard": "", "day": 1, "played": false, "self": null, "nextInSeconds": 60})"},
        BadAnswer{"DayIsText", 200, R"({"leaderboard": "d", "day": "1", "played": false, "self": null, "nextInSeconds": 60})"},
        BadAnswer{"PlayedIsNumber", 200, R"({"leaderboard": "d", "day": 1, "played": 1, "self": null, "nextInSeconds": 60})"},
        BadAnswer{"SelfMissing", 200, R"({"leaderboard": "d", "day": 1, "played": false, "nextInSeconds": 60})"},
        BadAnswer{"SelfMalformed", 200, R"({"leaderboard": "d", "day": 1, "played": true, "self": {"s": 4}, "nextInSeconds": 60})"},
        BadAnswer{"NextBeyondADay", 200, R"({"leaderboard": "d", "day": 1, "played": false, "self": null, "nextInSeconds": 86401})"},
        BadAnswer{"NextZero", 200, R"({"leaderboard": "d", "day": 1, "played": false, "self": null, "nextInSeconds": 0})"},
        BadAnswer{"TopLevelArray", 200, R"([])"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::platform
