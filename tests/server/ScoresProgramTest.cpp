// The blocks-scores program itself: it refuses to start without a signing key, logs one JSON
// object per line, leaves cleanly on SIGTERM, and deals the daily game by its own clock.
#include "Processes.h"
#include "server/SqliteScoreStore.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <fstream>
#include <sstream>

namespace blocks::server {
namespace {

using testing::ChildProcess;
using testing::ReadFile;
using testing::TempFolder;

// Runs the program twice, first with no key argument and then with a key file of five bytes, and
// expects exit status 2 from both. Nothing is sent to it: the exit status and the text in the log
// are the whole contract checked here.
TEST(ScoresProgramTest, RefusesToStartWithoutASigningKey) {
    TempFolder folder{"nokey"};
    std::ofstream(folder / "short.key") << "tiny\n";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
    };
    for (const auto& [what, arguments] : std::vector<Case>{
             {"no key at all", {}}, {"a key too short to sign with", {"--key-file", (folder / "short.key").string()}}}) {
        // Both runs get the same port and store arguments and differ only in what is appended for
        // the key, so the key is the only thing that can explain a different outcome.
        std::vector<std::string> command{BLOCKS_SCORES_BINARY, "--port", "0",
                                         "--store", "sqlite:" + (folder / "s.db").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess program(command, folder / "out.log", {"BLOCKS_SCORES_KEY="});
        EXPECT_EQ(program.Wait(), 2) << what;
    }
    // Both runs log to the same path and it is read only after the loop, so this shows that the
    // message was written, not which of the two cases wrote it.
    EXPECT_NE(ReadFile(folder / "out.log").find("no signing key: pass --key-file FILE or set BLOCKS_SCORES_KEY"),
              std::string::npos);
}

// Makes exactly two requests, stops the program, and only then reads its log. The later counts
// depend on those two requests: another call added to this test has to raise the expected number
// of "request" lines as well.
TEST(ScoresProgramTest, ServesLogsStructuredLinesAndStopsOnSigterm) {
    TempFolder folder{"program"};
    testing::ScoresProcess scores("sqlite:" + (folder / "s.db").string(), folder.Path());
    httplib::Client client("127.0.0.1", scores.Port());
    auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(client.Post("/v1/players", R"({"device":"d","secret":"0123456789abcdef"})", "application/json")->status,
              201);

    // Signal, wait, then read: the last line is written as the program leaves, so a log read
    // before Wait() returns could still lack "stopped".
    scores.Process().Signal(SIGTERM);
    EXPECT_EQ(scores.Process().Wait(), 0);
    std::istringstream log(ReadFile(folder / "scores.log"));
    std::vector<std::string> events;
    for (std::string line; std::getline(log, line);) {
        // The last argument turns exceptions off. A line that is not JSON gives a discarded value,
        // is_object() is false for it, and the assertion prints the offending line instead of the
        // test ending in a throw.
        auto entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object() && entry.contains("time") && entry.contains("level")) << line;
        // A line without an event adds an empty string, so the list keeps one element for each
        // line and back() really is the last line of the log.
        events.push_back(entry.value("event", ""));
        // The registration body has a field called "secret", so a request body copied into the log
        // would be caught by the field's name alone.
        EXPECT_EQ(line.find("secret"), std::string::npos) << "no secret reaches the log";
    }
    // An access line is written after its answer, so it may follow the stop signal's line.
    ASSERT_FALSE(events.empty());
    // find() gives end() for a missing event. Without "listening" the comparison fails as it
    // should, but without "request" it would still hold; the count of requests below covers that
    // case.
    EXPECT_LT(std::find(events.begin(), events.end(), "listening"), std::find(events.begin(), events.end(), "request"));
    EXPECT_EQ(events.back(), "stopped");
    // One line for the health check and one for the registration.
    EXPECT_EQ(std::count(events.begin(), events.end(), "request"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "stopping"), 1);
}

// A socket from `from` that sends `bytes` and then nothing.
int HangingConnection(int port, const char* from, std::string_view bytes) {
    // The caller owns the descriptor and must close it. It is returned even when the connection
    // could not be made, in which case nothing has been sent on it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The braces zero both structures, so the local port is 0 and bind() fixes only the source
    // address while the system picks a free port. That lets many connections come from one
    // address.
    sockaddr_in local{}, server{};
    local.sin_family = server.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    server.sin_port = htons(static_cast<uint16_t>(port));
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    // MSG_NOSIGNAL makes a send to a connection the server has already closed return an error.
    // Without it SIGPIPE would end the whole test process.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0)
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return fd;
}

// Opens 900 connections, 300 from each of three loopback addresses, in equal parts silent, stopped
// inside the headers and stopped inside the body. The program must still answer a health check,
// and then leave within the bound with status 0 while the sockets are open on this side.
TEST(ScoresProgramTest, SigtermEndsItPromptlyWithSlowAndIdleConnectionsOpen) {
    TempFolder folder{"stop_slow"};
    testing::ScoresProcess scores("sqlite:" + (folder / "s.db").string(), folder.Path());
    std::vector<int> sockets;
    for (const char* from : {"127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        for (int i = 0; i < 100; ++i) {
            sockets.push_back(HangingConnection(scores.Port(), from, ""));
            sockets.push_back(HangingConnection(scores.Port(), from, "POST /v1/players HTTP/1.1\r\nHost: s"));
            // One byte of the announced 90 is sent, so a server that reads the body to its end
            // waits for 89 more.
            sockets.push_back(HangingConnection(scores.Port(), from,
                                                "POST /v1/players HTTP/1.1\r\nContent-Length: 90\r\n\r\n{"));
        }
    }
    httplib::Client client("127.0.0.1", scores.Port());
    ASSERT_TRUE(client.Get("/healthz")) << "it serves with those connections open";

    scores.Process().Signal(SIGTERM);
    // Generous: the stop takes milliseconds (the load benchmark measures it).
    EXPECT_TRUE(testing::WaitFor([&] { return !scores.Process().Running(); }, std::chrono::seconds(10)));
    // Having stopped running is not enough: status 0 also says that the program left by its own
    // path and was not ended by a crash.
    EXPECT_EQ(scores.Process().Wait(), 0);
    // Closed only now, because closing them before the program has ended would take away the
    // condition under test.
    for (int fd : sockets) ::close(fd);
}

}  // namespace
}  // namespace blocks::server

namespace blocks::server {
namespace {

// Sixteen threads each report 1, 2, 3 and so on for their own player and note the last score
// answered with 200. The program is then killed in the middle of this, and the file is opened
// directly to see that no noted score is lost.
TEST(ScoresProgramTest, EveryReportAcknowledgedBeforeAKillIsInTheFile) {
    TempFolder folder{"kill"};
    auto path = (folder / "s.db").string();
    testing::ScoresProcess scores("sqlite:" + path, folder.Path(), {"--rate-limit", "0", "--score-reports"});
    // Reporters at once, so that their reports share commits; each raises its own best.
    constexpr int kReporters = 16;
    std::vector<std::string> players(kReporters);
    // Each thread writes only its own element and the main thread reads them after the joins, so
    // neither vector needs a lock. The vectors have their full size before the first thread starts
    // and never grow.
    std::vector<std::int64_t> acknowledged(kReporters, -1);
    std::atomic<int> answered{0};
    std::vector<std::thread> reporters;
    for (int i = 0; i < kReporters; ++i) {
        reporters.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", scores.Port());
            auto registered = client.Post("/v1/players",
                                          nlohmann::json{{"device", "k" + std::to_string(i)}, {"secret", "0123456789abcdef"}}.dump(),
                                          "application/json");
            // A reporter that cannot register leaves at once and its player id stays empty.
            if (!registered || registered->status != 201) return;
            auto account = nlohmann::json::parse(registered->body);
            players[static_cast<size_t>(i)] = account["playerId"];
            httplib::Headers bearer{{"Authorization", "Bearer " + account["token"].get<std::string>()}};
            // The loop has no bound of its own. It ends when a report fails, which the kill below
            // brings about, so the joins depend on the kill having come first.
            for (std::int64_t score = 1;; ++score) {
                auto report = client.Post("/v1/leaderboards/demo_leaderboard_classic/scores", bearer,
                                          "{\"score\":" + std::to_string(score) + "}", "application/json");
                if (!report || report->status != 200) return;
                // Noted only after the answer has arrived. A report that was stored but whose
                // answer was lost in the kill is therefore not counted, and the stored score may
                // be ahead of this one.
                acknowledged[static_cast<size_t>(i)] = score;
                ++answered;
            }
        });
    }
    // Waits for more than 800 answers in all, which is 50 for each reporter on average. It does
    // not promise that any single reporter has reached 50.
    ASSERT_TRUE(testing::WaitFor([&] { return answered > 50 * kReporters; }));
    // SIGKILL cannot be caught, so the program gets no chance to write out anything it still holds
    // in memory. Wait() comes before the file is opened, so that the killed process is gone by
    // then.
    scores.Process().Signal(SIGKILL);
    scores.Process().Wait();
    for (auto& reporter : reporters) reporter.join();

    SqliteScoreStore store(path);
    for (int i = 0; i < kReporters; ++i) {
        auto page = store.Page("demo_leaderboard_classic", "all", players[static_cast<size_t>(i)], 1, 1);
        ASSERT_TRUE(page.self) << "reporter " << i;
        // At least, not equal: if 57 was the last score acknowledged and 58 was committed just
        // before the kill, the file holds 58 and that is right.
        EXPECT_GE(page.self->score, acknowledged[static_cast<size_t>(i)]) << "reporter " << i;
    }
}

// Each step crosses over: register on the first instance, report and rename on the second, read on
// the first, register again on the second. State kept in the memory of one process would show up
// as a missing score, name or account.
TEST(ScoresProgramTest, TwoInstancesOnOneStoreSharePlayersAndTokens) {
    TempFolder folder{"two_instances"};
    testing::RedisServer redis;
    // The whole sequence runs once for each store. The Redis server is declared outside the loop
    // and so outlives the processes that use it.
    for (const auto& store : {"sqlite:" + (folder / "shared.db").string(), redis.Address()}) {
        testing::ScoresProcess first(store, folder.Path(), {"--score-reports"}), second(store, folder.Path(), {"--score-reports"});
        httplib::Client one("127.0.0.1", first.Port()), other("127.0.0.1", second.Port());
        auto registered = one.Post("/v1/players", R"({"device":"shared","secret":"0123456789abcdef"})", "application/json");
        ASSERT_TRUE(registered) << store;
        auto account = nlohmann::json::parse(registered->body);
        httplib::Headers bearer{{"Authorization", "Bearer " + account["token"].get<std::string>()}};

        auto report = other.Post("/v1/leaderboards/demo_leaderboard_classic/scores", bearer, R"({"score":777})",
                                 "application/json");
        ASSERT_TRUE(report) << store;
        EXPECT_EQ(report->status, 200) << store << ": a token from one instance is good on the other";
        auto named = other.Put("/v1/players/me/name", bearer, R"({"userName":"Shared"})", "application/json");
        EXPECT_EQ(named->status, 200) << store;
        auto page = one.Get("/v1/leaderboards/demo_leaderboard_classic?span=all", bearer);
        ASSERT_TRUE(page) << store;
        auto self = nlohmann::json::parse(page->body)["self"];
        EXPECT_EQ(self["s"], 777) << store;
        EXPECT_EQ(self["n"], "Shared") << store;
        EXPECT_EQ(self["i"], account["playerId"]) << store;
        // The same device and secret at the other instance must lead to the same player, not to a
        // second account.
        auto again = other.Post("/v1/players", R"({"device":"shared","secret":"0123456789abcdef"})", "application/json");
        EXPECT_EQ(nlohmann::json::parse(again->body)["playerId"], account["playerId"]) << store;
    }
}

// The smallest full path on each store: register, report, read a page. The store starts empty, so
// a single report of 1040 has to be both the best and rank 1.
TEST(ScoresProgramTest, ServesOnEitherStore) {
    TempFolder folder{"either"};
    testing::RedisServer redis;
    for (const auto& store : {"sqlite:" + (folder / "s.db").string(), redis.Address()}) {
        testing::ScoresProcess scores(store, folder.Path(), {"--score-reports"});
        httplib::Client client("127.0.0.1", scores.Port());
        auto registered = client.Post("/v1/players", R"({"device":"d","secret":"0123456789abcdef"})", "application/json");
        ASSERT_TRUE(registered) << store;
        auto token = nlohmann::json::parse(registered->body)["token"].get<std::string>();
        httplib::Headers bearer{{"Authorization", "Bearer " + token}};
        auto report = client.Post("/v1/leaderboards/demo_leaderboard_total/scores", bearer, R"({"score":1040})",
                                  "application/json");
        ASSERT_TRUE(report) << store;
        // Compares the whole parsed body, so a field added to this answer fails here too. The
        // order of the keys does not matter.
        EXPECT_EQ(nlohmann::json::parse(report->body), nlohmann::json({{"best", 1040}, {"rank", 1}})) << store;
        auto page = client.Get("/v1/leaderboards/demo_leaderboard_total?span=day", bearer);
        EXPECT_EQ(nlohmann::json::parse(page->body)["self"]["s"], 1040) << store;
    }
}

// The day is the service's: started a day ahead (--clock-offset, for tests), the same store
// and key deal every device the next day's game, and nobody's attempt of it is spent yet.
TEST(ScoresProgramTest, TheDailyGameFollowsTheServicesClock) {
    TempFolder folder{"daily_clock"};
    const std::string store = "sqlite:" + (folder / "s.db").string();
    // The defaults are values that the checks below reject. A helper call that fails anywhere
    // returns them unchanged, and day -1 then stops the test.
    struct Daily {
        std::uint64_t seed = 0;
        std::int64_t day = -1;
        bool played = true;
    };
    auto dailyOf = [](int port, const std::string& device) {
        httplib::Client client("127.0.0.1", port);
        Daily daily;
        auto account = client.Post("/v1/players", nlohmann::json{{"device", device}, {"secret", "0123456789abcdef"}}.dump(),
                                   "application/json");
        // Accepts any success and not just 201, because the same device registers again in the
        // second run, when its account already exists.
        if (!account || account->status >= 300) return daily;
        httplib::Headers bearer{{"Authorization", "Bearer " + nlohmann::json::parse(account->body)["token"].get<std::string>()}};
        // Asked before the game is issued, so that "played" describes the state before this
        // attempt. In the other order it would tell about the game just issued.
        auto status = client.Get("/v1/daily", bearer);
        auto issued = client.Post("/v1/games", bearer, R"({"leaderboard": "demo_leaderboard_daily"})", "application/json");
        if (!status || status->status != 200 || !issued || issued->status != 201) return daily;
        auto today = nlohmann::json::parse(status->body);
        daily.day = today["day"].get<std::int64_t>();
        daily.played = today["played"].get<bool>();
        daily.seed = nlohmann::json::parse(issued->body)["seed"].get<std::uint64_t>();
        return daily;
    };
    Daily ann, bob, annTomorrow;
    {
        // The scope ends this process before the next one starts on the same store file, so only
        // the clock differs between the two runs.
        testing::ScoresProcess scores(store, folder.Path());
        ann = dailyOf(scores.Port(), "ann-phone");
        bob = dailyOf(scores.Port(), "bob-phone");
    }
    {
        // 86400 seconds are exactly one day, so whatever the time of day the service's day number
        // goes up by one.
        testing::ScoresProcess scores(store, folder.Path(), {"--clock-offset", "86400"});
        annTomorrow = dailyOf(scores.Port(), "ann-phone");
    }
    // Has to come first: had both calls failed, the two seeds would both be 0 and the two days
    // both -1, and the equalities below would pass.
    ASSERT_GE(ann.day, 0);
    EXPECT_EQ(bob.seed, ann.seed);
    EXPECT_EQ(bob.day, ann.day);
    EXPECT_FALSE(ann.played);
    EXPECT_EQ(annTomorrow.day, ann.day + 1);
    EXPECT_NE(annTomorrow.seed, ann.seed);
    EXPECT_FALSE(annTomorrow.played) << "a new day, a new attempt";
}

}  // namespace
}  // namespace blocks::server
