// The wire contract over HTTP, in process: registration, tokens, reports, pages, names, and
// every kind of bad request answered with its 4xx while nothing changes.
#include "InProcessService.h"
#include "server/CrossOrigin.h"
#include "Processes.h"
#include "server/ScoreService.h"
#include "server/SqliteScoreStore.h"
#include "platform/text/WordFilter.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <sstream>
#include <thread>

namespace blocks::server {
namespace {

using Json = nlohmann::json;
using testing::InProcessService;
using testing::Reply;
using testing::TempFolder;

// Reports go to this path plus "/scores"; pages are read from the path itself, with a query for
// span, from and count.
const std::string kClassic = "/v1/leaderboards/demo_leaderboard_classic";
constexpr std::int64_t kStart = 1'800'000'000LL * 1'000'000;  // 2027-01-15 08:00 UTC, a Friday

// Each test gets a fresh folder, store and service, and talks to it over HTTP through Call. Time
// stands still until a test moves `now`, which is how tokens expire, days change and the request
// budget refills without waiting.
class ScoreServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The limits are small so that tests can reach them: a 2000-character pad exceeds the
        // 1024-byte cap, and 30 requests use up a player's minute. Bare scores are accepted only
        // because scoreReports is on here.
        auto options = ServiceOptions{.boards = {"demo_leaderboard_classic", "demo_leaderboard_total"},
                                      .maxBodyBytes = 1024,
                                      .requestsPerMinute = 30,
                                      .threads = 4,
                                      .nowMicros = [this] { return now.load(); },
                                      .scoreReports = true};
        // The first pattern forbids and the second makes exceptions: "Mybad" is refused for "bad",
        // while "Ann Badge" passes because its "bad" lies inside "badge".
        running = std::make_unique<InProcessService>(std::make_unique<ScoreService>(
            store, SessionTokens("a test key of thirty-two bytes..."),
            NameRules(std::make_shared<platform::WordFilter>(platform::WordPattern({"bad"}),
                                                             platform::WordPattern({"badge"}))),
            options));
        port = running->Port();
        // A fatal failure in SetUp keeps the test body from running, so no test sends requests to
        // a service that did not come up.
        ASSERT_GT(port, 0);
        ASSERT_TRUE(running->Ready());
    }

    // An empty token stands for a caller who has not signed in.
    Reply Call(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "") {
        return running->Call(method, path, body, token);
    }

    // Registers a device and answers its token.
    std::string Token(const std::string& device) {
        // The secret is derived from the device name, so a second call for the same device signs
        // in to the same account (200) instead of being refused; the first call creates it (201).
        auto reply = Call("POST", "/v1/players", Json{{"device", device}, {"secret", "the-secret-of-" + device}}.dump());
        EXPECT_TRUE(reply.status == 201 || reply.status == 200) << reply.body;
        return reply.body.value("token", "");
    }

    TempFolder folder{"service"};
    SqliteScoreStore store{(folder / "scores.db").string()};
    // Read by the service's threads while a test moves it, hence atomic. It and the store are
    // declared before `running` and so are destroyed after the service that uses them.
    std::atomic<std::int64_t> now{kStart};
    std::unique_ptr<InProcessService> running;
    int port = 0;
};

TEST_F(ScoreServiceTest, TwoPlayersReportNameThemselvesAndSeeEachOther) {
    auto ann = Token("ann-phone"), bob = Token("bob-phone");
    EXPECT_EQ(Call("PUT", "/v1/players/me/name", R"({"userName":"Ann Badge"})", ann).body,
              Json({{"userName", "Ann Badge"}}))
        << "an allowed word holding a forbidden one passes, case and spaces kept";
    // The refusal must leave the earlier name in place; the page read below still shows "Ann
    // Badge".
    EXPECT_EQ(Call("PUT", "/v1/players/me/name", R"({"userName":"Mybad"})", ann).body["error"],
              "This name is inappropriate. Please choose another");
    // Ann is first while she is alone on the board; Bob's 200 then takes rank 1 and pushes her 150
    // to rank 2.
    EXPECT_EQ(Call("POST", kClassic + "/scores", R"({"score":150})", ann).body, Json({{"best", 150}, {"rank", 1}}));
    EXPECT_EQ(Call("POST", kClassic + "/scores", R"({"score":200})", bob).body, Json({{"best", 200}, {"rank", 1}}));

    // Read with Bob's token, so "self" is his own standing, while the entries hold both players in
    // rank order, Ann at index 1.
    auto page = Call("GET", kClassic + "?span=week&from=1&count=10", "", bob);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.body["entries"].size(), 2u);
    EXPECT_EQ(page.body["entries"][1]["n"], "Ann Badge");
    EXPECT_EQ(page.body["entries"][1]["s"], 150);
    EXPECT_EQ(page.body["entries"][1]["r"], 2);
    EXPECT_EQ(page.body["self"]["s"], 200);
    EXPECT_EQ(page.body["more"], false);

    // The next day Ann's day ranking starts empty; her week and all-time standing stay.
    now += 86'400LL * 1'000'000;
    // A caller without a score in the span gets a null "self", not an entry with a zero score.
    EXPECT_EQ(Call("GET", kClassic + "?span=day", "", ann).body["self"], nullptr);
    EXPECT_EQ(Call("GET", kClassic + "?span=all", "", ann).body["self"]["r"], 2);
}

TEST_F(ScoreServiceTest, AKnownDeviceGetsItsAccountBackOnlyWithItsOwnSecret) {
    auto first = Call("POST", "/v1/players", R"({"device":"phone-1","secret":"0123456789abcdef"})");
    ASSERT_EQ(first.status, 201);
    auto again = Call("POST", "/v1/players", R"({"device":"phone-1","secret":"0123456789abcdef"})");
    EXPECT_EQ(again.status, 200);
    // The status alone would not show that no second account was made; the equal ids do.
    EXPECT_EQ(again.body["playerId"], first.body["playerId"]);
    auto stranger = Call("POST", "/v1/players", R"({"device":"phone-1","secret":"somebody-elses-secret"})");
    EXPECT_EQ(stranger.status, 403);
    EXPECT_FALSE(stranger.body.contains("token"));
}

TEST_F(ScoreServiceTest, TokensThatAreMissingForgedOrExpiredAreRefused) {
    auto token = Token("phone");
    auto forged = token;
    // The last character is swapped for one that surely differs: a '0' becomes '1', anything else
    // becomes '0'. A fixed replacement could leave the token unchanged.
    forged.back() = forged.back() == '0' ? '1' : '0';
    auto otherPlayer = token;
    // Skips the three characters of the "v1." prefix and overwrites the next four, keeping the
    // token's length and its ending, so the ending no longer fits what comes before it.
    otherPlayer.replace(3, 4, "ffff");
    for (const auto& bad : {std::string(), std::string("v1.x"), std::string("v1..1.ab"), forged, otherPlayer}) {
        auto reply = Call("POST", kClassic + "/scores", R"({"score":10})", bad);
        EXPECT_EQ(reply.status, 401) << bad;
        EXPECT_TRUE(reply.body.contains("error"));
    }
    // One second past the lifetime, turned from seconds into the clock's microseconds.
    now += (SessionTokens::kLifetimeSeconds + 1) * 1'000'000;
    EXPECT_EQ(Call("GET", kClassic, "", token).status, 401) << "an expired token";
    // Token repeats the device's secret, so the service signs the known device in and issues a
    // token dated by the moved clock.
    EXPECT_EQ(Call("GET", kClassic, "", Token("phone")).status, 200) << "registering again renews it";
}

// A valid score and name are stored first, so that the page read at the end can show whether a
// refused request left a trace. The bad reports mostly carry 5000, above the stored 100, because a
// lower score would not replace the best and would go unnoticed.
TEST_F(ScoreServiceTest, BadRequestsGetTheirErrorAndChangeNothing) {
    auto token = Token("phone");
    ASSERT_EQ(Call("POST", kClassic + "/scores", R"({"score":100})", token).status, 200);
    ASSERT_EQ(Call("PUT", "/v1/players/me/name", R"({"userName":"Kept"})", token).status, 200);
    // The cases are filled by position and unpacked by position in the loop below, so the order of
    // the fields matters in both places.
    struct Case {
        const char* what;
        std::string method, path, body;
        int status;
    };
    // A body or parameter that cannot be read as the expected type gets 400; one of the right type
    // with an unacceptable value gets 422. So 1e300, a floating-point number, is 400 like 5000.5,
    // while 18446744073709551615, the largest unsigned 64-bit integer, is 422. With one token the
    // test sends 28 requests: two to set up, these 25 and the final page. The clock stands still
    // and the player's budget is 30, so more than two further cases may meet 429 instead of their
    // own status.
    const std::vector<Case> cases{
        {"body over the cap", "POST", kClassic + "/scores", R"({"score":5000,"pad":")" + std::string(2000, 'x') + "\"}", 413},
        {"malformed JSON", "POST", kClassic + "/scores", R"({"score":)", 400},
        {"not an object", "POST", kClassic + "/scores", "[5000]", 400},
        {"score as text", "POST", kClassic + "/scores", R"({"score":"5000"})", 400},
        {"fractional score", "POST", kClassic + "/scores", R"({"score":5000.5})", 400},
        {"score missing", "POST", kClassic + "/scores", R"({"points":5000})", 400},
        {"huge number", "POST", kClassic + "/scores", R"({"score":1e300})", 400},
        {"negative score", "POST", kClassic + "/scores", R"({"score":-5})", 422},
        {"absurd score", "POST", kClassic + "/scores", R"({"score":1000000001})", 422},
        {"beyond 64 bits", "POST", kClassic + "/scores", R"({"score":18446744073709551615})", 422},
        {"deep nesting", "POST", kClassic + "/scores", std::string(50, '[') + std::string(50, ']'), 400},
        {"unknown board", "POST", "/v1/leaderboards/nope/scores", R"({"score":5000})", 404},
        {"unknown board page", "GET", "/v1/leaderboards/nope", "", 404},
        {"unknown span", "GET", kClassic + "?span=year", "", 422},
        {"count too large", "GET", kClassic + "?count=101", "", 422},
        {"count zero", "GET", kClassic + "?count=0", "", 422},
        {"rank zero", "GET", kClassic + "?from=0", "", 422},
        {"rank as words", "GET", kClassic + "?from=first", "", 400},
        {"refused name", "PUT", "/v1/players/me/name", R"({"userName":"BadGuy"})", 422},
        {"refused name in capitals", "PUT", "/v1/players/me/name", R"({"userName":"MYBAD"})", 422},
        {"empty name", "PUT", "/v1/players/me/name", R"({"userName":""})", 422},
        {"long name", "PUT", "/v1/players/me/name", R"({"userName":")" + std::string(40, 'n') + "\"}", 422},
        {"control character in name", "PUT", "/v1/players/me/name", R"({"userName":"a\u0007b"})", 422},
        {"name as number", "PUT", "/v1/players/me/name", R"({"userName":7})", 400},
        {"no such path", "GET", "/v1/everything", "", 404},
    };
    for (const auto& [what, method, path, body, status] : cases) {
        auto reply = Call(method, path, body, token);
        EXPECT_EQ(reply.status, status) << what;
        // The status is not enough: each refusal must also be a JSON object with a text under
        // "error", even for an unknown path.
        EXPECT_TRUE(reply.body.is_object() && reply.body["error"].is_string()) << what << ": " << reply.body;
    }
    auto page = Call("GET", kClassic, "", token);
    ASSERT_EQ(page.body["entries"].size(), 1u);
    EXPECT_EQ(page.body["entries"][0]["s"], 100);
    EXPECT_EQ(page.body["entries"][0]["n"], "Kept");
}

// These calls carry no token, since registration is what hands one out. As with reports, a missing
// or mistyped field is 400 and a text that breaks the rules is 422.
TEST_F(ScoreServiceTest, RegistrationRefusesBadDevicesAndSecrets) {
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    for (const auto& [what, body, status] : std::vector<Case>{
             {"device missing", R"({"secret":"0123456789abcdef"})", 400},
             {"device as number", R"({"device":5,"secret":"0123456789abcdef"})", 400},
             {"device with spaces", R"({"device":"a b","secret":"0123456789abcdef"})", 422},
             {"device too long", R"({"device":")" + std::string(200, 'd') + R"(","secret":"0123456789abcdef"})", 422},
             {"short secret", R"({"device":"d","secret":"short"})", 422},
         }) {
        EXPECT_EQ(Call("POST", "/v1/players", body).status, status) << what;
    }
}

TEST_F(ScoreServiceTest, MetricsCountRequestsByRouteAndStatusInThePrometheusFormat) {
    auto token = Token("phone");
    // One accepted and one refused report: the request counter keeps them apart by status, while
    // the duration histogram is labelled by route alone and therefore counts 2.
    Call("POST", kClassic + "/scores", R"({"score":100})", token);
    Call("POST", kClassic + "/scores", R"({"score":-1})", token);
    Call("GET", "/v1/nowhere");
    // Metrics are plain text and the Content-Type is checked as well, so this goes through a
    // client of its own instead of Call, whose replies carry JSON.
    httplib::Client client("127.0.0.1", port);
    auto metrics = client.Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    EXPECT_EQ(metrics->get_header_value("Content-Type"), "text/plain; version=0.0.4");
    std::map<std::string, double> samples;
    std::istringstream lines(metrics->body);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("# HELP ") || line.starts_with("# TYPE ")) continue;
        // The value follows the last space, so everything before it, labels included, becomes the
        // key, and a space inside a label would do no harm.
        auto space = line.rfind(' ');
        ASSERT_NE(space, std::string::npos) << line;
        samples[line.substr(0, space)] = std::stod(line.substr(space + 1));
    }
    EXPECT_EQ(samples[R"(blocks_scores_requests_total{route="register",status="201"})"], 1);
    EXPECT_EQ(samples[R"(blocks_scores_requests_total{route="report",status="200"})"], 1);
    EXPECT_EQ(samples[R"(blocks_scores_requests_total{route="report",status="422"})"], 1);
    EXPECT_EQ(samples[R"(blocks_scores_requests_total{route="other",status="404"})"], 1);
    EXPECT_EQ(samples[R"(blocks_scores_request_duration_seconds_count{route="report"})"], 2);
    // Histogram buckets are cumulative, so the +Inf bucket must equal the count.
    EXPECT_EQ(samples[R"(blocks_scores_request_duration_seconds_bucket{route="report",le="+Inf"})"], 2);
    EXPECT_EQ(samples["blocks_scores_store_errors_total"], 0);
    // A lower bound, because connections from the earlier calls may still be open.
    EXPECT_GE(samples["blocks_scores_open_connections"], 1) << "this very connection";
}

TEST_F(ScoreServiceTest, AFloodFromOnePlayerIsHeldBackUntilTheNextMinute) {
    // Registering does not use up the player's budget: the flooder still gets all 30 requests
    // afterwards.
    auto flooder = Token("flooder"), other = Token("other");
    // The clock does not move during the loop, so nothing refills and the first refusal ends it.
    int accepted = 0;
    while (Call("POST", kClassic + "/scores", R"({"score":1})", flooder).status == 200) ++accepted;
    EXPECT_EQ(accepted, 30);
    // Reading a page is refused too, so reads and reports draw on the same budget.
    EXPECT_EQ(Call("GET", kClassic, "", flooder).status, 429);
    EXPECT_EQ(Call("GET", kClassic, "", other).status, 200) << "other players are not held back";
    now += 60'000'000;
    EXPECT_EQ(Call("GET", kClassic, "", flooder).status, 200);
}

}  // namespace
}  // namespace blocks::server

namespace blocks::server {
namespace {

// Holds every report inside the store until released, so a request is surely in flight.
class HeldStore : public SqliteScoreStore {
public:
    using SqliteScoreStore::SqliteScoreStore;
    // Raises `entered` before waiting, which tells the test that the request has reached the
    // store; the real report is written only after the wait, when the stop may already be under
    // way.
    Standing Report(const std::string& board, const std::vector<PeriodKey>& periods, const std::string& player,
                    std::int64_t score, std::int64_t reachedAt) override {
        entered = true;
        testing::WaitFor([this] { return released.load(); });
        return SqliteScoreStore::Report(board, periods, player, score, reachedAt);
    }
    // Each flag is set on one thread and polled on another, so both must be atomic.
    std::atomic<bool> entered{false}, released{false};
};

TEST(ScoreServiceStopTest, StoppingFinishesTheRequestInFlight) {
    TempFolder folder{"stop"};
    // Declared before the service, so it is still there while the service finishes its last
    // request.
    HeldStore store((folder / "scores.db").string());
    ScoreService service(store, SessionTokens("a test key of thirty-two bytes..."), NameRules(),
                         ServiceOptions{.boards = {"b"}, .threads = 2, .scoreReports = true});
    int port = service.Bind("127.0.0.1", 0);
    std::thread server([&] { service.Run(); });

    httplib::Client client("127.0.0.1", port);
    auto registered = client.Post("/v1/players", R"({"device":"d","secret":"0123456789abcdef"})", "application/json");
    ASSERT_TRUE(registered);
    auto token = Json::parse(registered->body)["token"].get<std::string>();
    // A plain int is enough, because it is read only after the reporter is joined. A connection
    // dropped without an answer would leave -1.
    int reportStatus = 0;
    std::thread reporter([&] {
        auto report = client.Post("/v1/leaderboards/b/scores", {{"Authorization", "Bearer " + token}}, R"({"score":9})",
                             "application/json");
        reportStatus = report ? report->status : -1;
    });
    // Without this wait the stop could come before the report reached the service, and the test
    // would no longer cover a request in flight.
    ASSERT_TRUE(testing::WaitFor([&] { return store.entered.load(); }));
    // Stop gets its own thread because it may wait for the held request, which goes on only once
    // `released` is set below; called here directly, it could block the test.
    std::thread stopper([&] { service.Stop(); });
    store.released = true;
    reporter.join();
    stopper.join();
    server.join();
    EXPECT_EQ(reportStatus, 200) << "the answer arrives although the server was stopping";
    // Reads the store directly, since the service is gone by now, to show that the score was kept
    // and not merely answered.
    EXPECT_EQ(store.Page("b", "all", Json::parse(registered->body)["playerId"], 1, 1).entries.at(0).score, 9);
}

}  // namespace
}  // namespace blocks::server

namespace blocks::server {
namespace {

// A browser's page calls the service only when the service names the page's origin: its
// preflight is answered for allowed origins, and every answer to one carries the origin.
class CrossOriginTest : public ::testing::TestWithParam<std::vector<std::string>> {
protected:
    void SetUp() override {
        running = std::make_unique<InProcessService>(std::make_unique<ScoreService>(
            store, SessionTokens("a test key of thirty-two bytes..."), NameRules(),
            ServiceOptions{.boards = {"b"}, .threads = 2, .allowedOrigins = GetParam()}));
        ASSERT_TRUE(running->Ready());
    }
    // OPTIONS imitates the preflight a browser sends by itself before a cross-origin call with a
    // token or a JSON body, naming the method and headers it is about to use. Any other method
    // sends the actual registration. The result is handed back unparsed because the tests look at
    // its headers.
    httplib::Result Send(const std::string& method, const std::string& origin) {
        httplib::Client client("127.0.0.1", running->Port());
        httplib::Headers headers{{"Origin", origin}};
        if (method == "OPTIONS") {
            headers.emplace("Access-Control-Request-Method", "POST");
            headers.emplace("Access-Control-Request-Headers", "authorization, content-type");
            return client.Options("/v1/players", headers);
        }
        // Every call registers the same device with the same secret, so only the first one in a
        // test creates the account and gets 201.
        return client.Post("/v1/players", headers, R"({"device":"web-device","secret":"0123456789abcdef"})",
                           "application/json");
    }

    TempFolder folder{"origins"};
    SqliteScoreStore store{(folder / "scores.db").string()};
    std::unique_ptr<InProcessService> running;
};

TEST_P(CrossOriginTest, OnlyAnAllowedPagesBrowserMayReadTheAnswers) {
    const std::string page = "https://game.example";
    // Holds for both nonempty lists: one names this page, the other is "*".
    const bool allowed = !GetParam().empty();
    auto preflight = Send("OPTIONS", page);
    ASSERT_TRUE(preflight);
    auto answer = Send("POST", page);
    ASSERT_TRUE(answer);
    // CORS is enforced by the browser: the service does the work regardless, and missing headers
    // only keep the page's script from reading the answer.
    EXPECT_EQ(answer->status, 201) << "the call itself is served either way";
    if (allowed) {
        EXPECT_EQ(preflight->status, 204);
        // Holds for the "*" list as well: the answer repeats the page's own origin, not the star.
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), page);
        // Browsers send an Authorization header across origins only if the preflight names it, and
        // likewise PUT, which changing a name needs.
        EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
        EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("PUT"), std::string::npos);
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), page);
        // Scripts can read only a few basic headers of a cross-origin answer unless others are
        // exposed.
        EXPECT_EQ(answer->get_header_value("Access-Control-Expose-Headers"), "Retry-After") << "a 429's wait";
    } else {
        EXPECT_NE(preflight->status, 204);
        EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
        EXPECT_FALSE(answer->has_header("Access-Control-Allow-Origin"));
    }
    auto stranger = Send("POST", "https://elsewhere.example");
    ASSERT_TRUE(stranger);
    // Tells the two nonempty lists apart: with the named origin this other page gets no header,
    // with "*" it does.
    const bool anyPage = !GetParam().empty() && GetParam().front() == "*";
    EXPECT_EQ(stranger->has_header("Access-Control-Allow-Origin"), anyPage) << "another page's origin";
    EXPECT_FALSE(answer->has_header("Access-Control-Allow-Credentials")) << "tokens never travel as cookies";
}

// The three ways to configure origins: none, one named page, and any page.
INSTANTIATE_TEST_SUITE_P(Origins, CrossOriginTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"https://game.example"},
                                           std::vector<std::string>{"*"}));

// Problem answers an empty text for an acceptable origin and a description otherwise. A port and a
// bracketed IPv6 address belong to the host part.
TEST(CrossOriginProblemTest, AnOriginIsASchemeAndAHostWithNothingAfter) {
    for (const char* good : {"*", "https://game.example", "http://127.0.0.1:8080", "http://[::1]:8080"}) {
        EXPECT_EQ(CrossOrigin::Problem(good), "") << good;
    }
    // Even a lone trailing slash is refused: browsers send the Origin header without one. The last
    // case holds a line break, which would end a header line early.
    for (const char* bad : {"game.example", "ftp://game.example", "https://game.example/", "https://a.example/path",
                            "https://", "https://a b", "https://a\r\nX: y"}) {
        EXPECT_NE(CrossOrigin::Problem(bad), "") << bad;
    }
}

}  // namespace
}  // namespace blocks::server
