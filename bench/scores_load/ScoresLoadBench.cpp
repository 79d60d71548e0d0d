// Load on the score service over loopback: concurrent clients reporting scores and reading
// pages, against each store, with a leaderboard already holding many players; then the real
// program with many slow and idle connections open: a newcomer's request latency, and how
// long SIGTERM takes to end it.
// Bounded: every phase stops after its time or its request count, whichever comes first.
//   scores_load_bench [--players N] [--seconds S] [--max-requests N] [--stores sqlite,redis]
//                     [--clients 1,16,64,256] [--slow N] [--threads N]
#include "Processes.h"
#include "server/ScoreService.h"
#include "server/Spans.h"
#include "server/StoreAddress.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <random>
#include <thread>

namespace {

using namespace blocks::server;
using Clock = std::chrono::steady_clock;

const std::string kBoard = "demo_leaderboard_classic";

struct Settings {
    int players = 1'000'000;
    double seconds = 3;
    int maxRequests = 200'000;
    std::vector<std::string> stores{"sqlite", "redis"};
    std::vector<int> concurrency{1, 16, 64, 256};
    int slowConnections = 1000;
    int threads = 64;
};

struct Figures {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    int failures = 0;
};

// Fills the board with players whose scores and times come from a fixed seed.
void Seed(ScoreStore& store, int players) {
    std::mt19937_64 random(20261223);
    std::uniform_int_distribution<std::int64_t> score(0, 50'000);
    auto now = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                   .count();
    auto periods = PeriodsAt(now);
    static constexpr int kChunk = 50'000;
    for (int start = 0; start < players; start += kChunk) {
        std::vector<ImportedScore> chunk;
        for (int i = start; i < std::min(players, start + kChunk); ++i)
            chunk.push_back({"seeded-" + std::to_string(i), score(random), now - players + i});
        store.Import(kBoard, periods, chunk);
    }
}

Figures Measure(int port, int clients, const Settings& settings, bool reports) {
    std::atomic<int> issued{0};
    std::atomic<int> failures{0};
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    auto deadline = Clock::now() + std::chrono::duration<double>(settings.seconds);
    auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            auto registered = client.Post(
                "/v1/players",
                nlohmann::json{{"device", "bench-" + std::to_string(c)}, {"secret", "bench-secret-of-the-device"}}.dump(),
                "application/json");
            if (!registered || registered->status >= 300) {
                if (++failures == 1)
                    std::fprintf(stderr, "registration failed: %s\n",
                                 registered ? std::to_string(registered->status).c_str()
                                            : httplib::to_string(registered.error()).c_str());
                return;
            }
            httplib::Headers bearer{
                {"Authorization", "Bearer " + nlohmann::json::parse(registered->body)["token"].get<std::string>()}};
            std::mt19937 random(static_cast<unsigned>(c));
            // Bests settle near the seeded median, so each report ranks a player mid-table, and
            // pages start anywhere in the board: the costly cases for both stores.
            std::uniform_int_distribution<int> score(0, 25'000), rank(1, std::max(1, settings.players));
            while (Clock::now() < deadline && issued++ < settings.maxRequests) {
                auto begin = Clock::now();
                auto answer =
                    reports ? client.Post("/v1/leaderboards/" + kBoard + "/scores", bearer,
                                          "{\"score\":" + std::to_string(score(random)) + "}", "application/json")
                            : client.Get("/v1/leaderboards/" + kBoard + "?span=all&count=20&from=" +
                                             std::to_string(rank(random)),
                                         bearer);
                if (!answer || answer->status != 200) {
                    if (++failures == 1)
                        std::fprintf(stderr, "first failure: %s\n",
                                     answer ? (std::to_string(answer->status) + " " + answer->body).c_str()
                                            : httplib::to_string(answer.error()).c_str());
                }
                latencies[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    std::vector<double> all;
    for (auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    Figures figures;
    figures.failures = failures;
    if (all.empty()) return figures;
    figures.perSecond = static_cast<double>(all.size()) / elapsed;
    figures.p50 = all[all.size() / 2];
    figures.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return figures;
}

void Run(const std::string& kind, const Settings& settings) {
    testing::TempFolder folder("scores_load");
    std::unique_ptr<testing::RedisServer> redis;
    std::string address = "sqlite:" + (folder / "scores.db").string();
    if (kind == "redis") {
        redis = std::make_unique<testing::RedisServer>();
        address = redis->Address();
    }
    auto store = OpenStore(address);
    auto seedStart = Clock::now();
    Seed(*store, settings.players);
    std::printf("%-6s seeded %d players in %.1f s\n", kind.c_str(), settings.players,
                std::chrono::duration<double>(Clock::now() - seedStart).count());

    ServiceOptions options{
        .boards = {kBoard}, .requestsPerMinute = 0, .registrationsPerAddressPerMinute = 0, .threads = settings.threads};
    options.connections.maxConnectionsPerAddress = 100'000;  // every client comes from 127.0.0.1
    ScoreService service(*store, SessionTokens("a benchmark key that is long enough to sign"), NameRules(), options);
    int port = service.Bind("127.0.0.1", 0);
    std::thread server([&] { service.Run(); });
    for (int clients : settings.concurrency) {
        for (bool reports : {true, false}) {
            auto figures = Measure(port, clients, settings, reports);
            std::printf("%-6s %-7s clients %3d: %9.0f /s  p50 %8.2f ms  p99 %8.2f ms  failures %d\n", kind.c_str(),
                        reports ? "reports" : "pages", clients, figures.perSecond, figures.p50, figures.p99,
                        figures.failures);
            std::fflush(stdout);
        }
    }
    service.Stop();
    server.join();
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(static_cast<double>(values.size()) * fraction))];
}

// The real program on SQLite with `count` connections that send a header byte a second, send
// half a body, or stay idle, from several addresses (each below the per-address cap).
void SlowConnections(int count) {
    testing::TempFolder folder("scores_slow");
    testing::ScoresProcess scores("sqlite:" + (folder / "scores.db").string(), folder.Path(),
                                  {"--registrations-per-second", "0"});
    const std::vector<std::string> kinds{"", "POST /v1/players HTTP/1.1\r\nHost: s",
                                         "POST /v1/players HTTP/1.1\r\nContent-Length: 90\r\n\r\n{"};
    std::vector<std::unique_ptr<testing::RawClient>> slow;
    for (int i = 0; i < count; ++i) {
        auto from = "127.0.1." + std::to_string(1 + i / 200);
        slow.push_back(std::make_unique<testing::RawClient>(scores.Port(), from.c_str()));
        slow.back()->Send(kinds[static_cast<size_t>(i) % kinds.size()]);
    }
    std::atomic<bool> trickling{true};
    std::thread trickler([&] {
        while (trickling) {
            for (size_t i = 1; i < slow.size(); i += kinds.size()) slow[i]->Send("x");
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    // A newcomer each time: a new connection, one registration, its answer.
    std::vector<double> latencies;
    for (int i = 0; i < 200; ++i) {
        auto begin = Clock::now();
        auto from = "127.0.2." + std::to_string(1 + i);
        testing::RawClient client(scores.Port(), from.c_str());
        auto body = nlohmann::json{{"device", "newcomer-" + std::to_string(i)}, {"secret", "0123456789abcdef"}}.dump();
        client.Send("POST /v1/players HTTP/1.1\r\nHost: s\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\n\r\n" + body);
        int status = client.ReadStatus(std::chrono::seconds(10));
        if (status != 201) std::fprintf(stderr, "a newcomer got %d\n", status);
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    std::printf("slow   %4d open: a newcomer's request p50 %6.2f ms  p99 %6.2f ms\n", count,
                Percentile(latencies, 0.5), Percentile(latencies, 0.99));
    auto stopStart = Clock::now();
    scores.Process().Signal(SIGTERM);
    int exitCode = scores.Process().Wait();
    std::printf("slow   %4d open: SIGTERM to exit %.0f ms, exit code %d\n", count,
                std::chrono::duration<double, std::milli>(Clock::now() - stopStart).count(), exitCode);
    trickling = false;
    trickler.join();
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    CLI::App app{"load on the score service over loopback"};
    app.add_option("--players", settings.players, "players already in the leaderboard")->check(CLI::Range(0, 10'000'000));
    app.add_option("--seconds", settings.seconds, "length of each phase")->check(CLI::Range(0.1, 60.0));
    app.add_option("--max-requests", settings.maxRequests, "requests of each phase at most")->check(CLI::PositiveNumber);
    app.add_option("--stores", settings.stores, "stores to load: sqlite, redis")->delimiter(',');
    app.add_option("--clients", settings.concurrency, "concurrent clients of each phase")->delimiter(',');
    app.add_option("--slow", settings.slowConnections, "slow and idle connections of the last phase; 0 skips it")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--threads", settings.threads, "the service's workers")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    spdlog::set_level(spdlog::level::warn);  // no access line per request
    for (const auto& kind : settings.stores) Run(kind, settings);
    if (settings.slowConnections > 0) SlowConnections(settings.slowConnections);
    return 0;
}
