// Load on the score service over loopback: concurrent clients reporting scores and reading
// pages, against each store, with leaderboards already holding many players. Each Redis
// figure stands beside `redis-benchmark` of a plain ZADD at the same client count; the store's
// own figures (threads calling it directly) beside the whole service's over HTTP. Then the real
// program with many slow and idle connections open: a newcomer's request latency, and how
// long SIGTERM takes to end it. First, what verifying a reported game costs the service: the
// replay of a 300-move game from its seed, on 1 thread and on as many as the clients.
// Bounded: every phase stops after its time or its request count, whichever comes first.
//   scores_load_bench [--players N] [--seconds S] [--max-requests N] [--stores sqlite,redis,cluster]
//                     [--clients 1,16,64,256] [--levels replay,store,service,http] [--slow N] [--threads N]
#include "LongGames.h"
#include "Processes.h"
#include "RedisCluster.h"
#include "server/ScoreService.h"
#include "server/Spans.h"
#include "server/StoreAddress.h"
#include "server/redis/KeySlot.h"
#include "server/redis/RedisConnection.h"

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
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace blocks::server;
using Clock = std::chrono::steady_clock;

struct Settings {
    int players = 1'000'000;
    double seconds = 3;
    int maxRequests = 200'000;
    std::vector<std::string> stores{"sqlite", "redis", "cluster"};
    std::vector<int> concurrency{1, 16, 64, 256};
    std::vector<std::string> levels{"replay", "store", "service"};
    int slowConnections = 1000;
    int threads = 64;
};

struct Figures {
    double perSecond = 0;
    double p50 = 0, p99 = 0;  // milliseconds
    int failures = 0;
};

std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Fills a board with players whose scores and times come from a fixed seed.
void Seed(ScoreStore& store, const std::string& board, int players) {
    std::mt19937_64 random(20261223);
    std::uniform_int_distribution<std::int64_t> score(0, 50'000);
    auto now = NowMicros();
    auto periods = PeriodsAt(now);
    static constexpr int kChunk = 50'000;
    for (int start = 0; start < players; start += kChunk) {
        std::vector<ImportedScore> chunk;
        for (int i = start; i < std::min(players, start + kChunk); ++i)
            chunk.push_back({"seeded-" + std::to_string(i), score(random), now - players + i});
        store.Import(board, periods, chunk);
    }
    // Reading every page once leaves the board as a running service keeps it (the Redis store
    // copies names beside a board as pages show them).
    for (int from = 1; from <= players; from += 100) store.Page(board, "all", "", from, 100);
}

// Runs `clients` threads, each calling `request(client, random)` until the phase ends; a
// request answers whether it succeeded.
Figures Measure(int clients, const Settings& settings,
                const std::function<std::function<bool(std::mt19937&)>(int client)>& makeClient) {
    std::atomic<int> issued{0}, failures{0};
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    auto deadline = Clock::now() + std::chrono::duration<double>(settings.seconds);
    auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto request = makeClient(c);
            if (!request) return;
            std::mt19937 random(static_cast<unsigned>(c));
            while (Clock::now() < deadline && issued++ < settings.maxRequests) {
                auto begin = Clock::now();
                if (!request(random)) ++failures;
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

void Print(const std::string& what, int clients, const Figures& figures) {
    std::printf("%-34s clients %3d: %9.0f /s  p50 %7.2f ms  p99 %7.2f ms  failures %d\n", what.c_str(), clients,
                figures.perSecond, figures.p50, figures.p99, figures.failures);
    std::fflush(stdout);
}

// The replay the service runs on every reported game, on games of 300 placements.
void MeasureReplay(int clients, const Settings& settings) {
    const auto& games = blocks::bench::LongGames();
    const auto mode = blocks::bench::Classic();
    auto figures = Measure(clients, settings, [&](int client) {
        auto next = std::make_shared<size_t>(static_cast<size_t>(client));
        return std::function<bool(std::mt19937&)>([&games, mode, next](std::mt19937&) {
            return !blocks::puzzle::Replay(mode, games[(*next)++ % games.size()]).refusal;
        });
    });
    std::printf("replay of a 300-move game         threads %3d: %9.0f /s  p50 %7.0f us  p99 %7.0f us  failures %d\n",
                clients, figures.perSecond, figures.p50 * 1000, figures.p99 * 1000, figures.failures);
    std::fflush(stdout);
}

// Bests settle near the seeded median, so each report ranks a player mid-table, and pages
// start anywhere in their board: the costly cases for every store.
struct Draws {
    std::uniform_int_distribution<int> score{0, 25'000};
    std::uniform_int_distribution<int> rank;
    explicit Draws(int players) : rank(1, std::max(1, players)) {}
};

// Time inside Redis per script call since the last call, from the server's own counts; 0
// without a single server to ask.
double MicrosPerScript(int redisPort) {
    if (redisPort == 0) return 0;
    blocks::server::redis::RedisConnection connection("127.0.0.1", redisPort);
    std::istringstream lines(blocks::server::redis::Text(connection.Command({"INFO", "commandstats"}).get()));
    connection.Command({"CONFIG", "RESETSTAT"});
    static constexpr std::string_view kField = "usec_per_call=";
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("cmdstat_evalsha:")) return std::stod(line.substr(line.find(kField) + kField.size()));
    return 0;
}

void MeasureStore(const std::string& kind, ScoreStore& store, const std::vector<std::string>& boards, int clients,
                  const Settings& settings, int redisPort) {
    for (bool reports : {true, false}) {
        MicrosPerScript(redisPort);
        auto figures = Measure(clients, settings, [&](int c) -> std::function<bool(std::mt19937&)> {
            auto player = "bench-" + std::to_string(c);
            const auto& board = boards[static_cast<size_t>(c) % boards.size()];
            return [&store, &board, player, reports, draws = Draws(settings.players / static_cast<int>(boards.size()))](std::mt19937& random) mutable {
                try {
                    if (reports) {
                        auto now = NowMicros();
                        store.Report(board, PeriodsAt(now), player, draws.score(random), now);
                    } else {
                        store.Page(board, "all", player, draws.rank(random), 20);
                    }
                    return true;
                } catch (const StoreError&) {
                    return false;
                }
            };
        });
        Print(kind + " store   " + (reports ? "reports" : "pages"), clients, figures);
        if (auto micros = MicrosPerScript(redisPort)) std::printf("%-34s %.2f us inside Redis per script\n", "", micros);
    }
}

// Reports and pages over HTTP; or, `storeless`, reports to a board the service does not keep,
// answered 404 by a worker without the store: what the HTTP layer alone gives.
void MeasureService(const std::string& kind, int port, const std::vector<std::string>& boards, int clients,
                    const Settings& settings, bool storeless = false) {
    for (bool reports : {true, false}) {
        if (storeless && !reports) break;
        auto figures = Measure(clients, settings, [&](int c) -> std::function<bool(std::mt19937&)> {
            auto client = std::make_shared<httplib::Client>("127.0.0.1", port);
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            auto registered = client->Post(
                "/v1/players",
                nlohmann::json{{"device", "bench-" + std::to_string(c)}, {"secret", "bench-secret-of-the-device"}}.dump(),
                "application/json");
            if (!registered || registered->status >= 300) return {};
            httplib::Headers bearer{
                {"Authorization", "Bearer " + nlohmann::json::parse(registered->body)["token"].get<std::string>()}};
            auto path = "/v1/leaderboards/" + (storeless ? "not_kept_here" : boards[static_cast<size_t>(c) % boards.size()]);
            int expected = storeless ? 404 : 200;
            return [client, bearer, path, reports, expected, draws = Draws(settings.players / static_cast<int>(boards.size()))](std::mt19937& random) mutable {
                auto answer = reports ? client->Post(path + "/scores", bearer,
                                                     "{\"score\":" + std::to_string(draws.score(random)) + "}",
                                                     "application/json")
                                      : client->Get(path + "?span=all&count=20&from=" + std::to_string(draws.rank(random)),
                                                    bearer);
                return answer && answer->status == expected;
            };
        });
        Print(kind + (storeless ? " http    no store" : std::string(" service ") + (reports ? "reports" : "pages")), clients,
              figures);
    }
}

// redis-benchmark's figure for a plain ZADD of random members at the same client count.
void PlainZadd(int port, int clients, const Settings& settings, const testing::TempFolder& folder) {
    auto log = folder / "redis-benchmark.csv";
    std::filesystem::remove(log);
    testing::ChildProcess benchmark({"redis-benchmark", "-p", std::to_string(port), "-c", std::to_string(clients), "-n",
                                     std::to_string(settings.maxRequests), "-r", "1000000", "--csv", "ZADD",
                                     "bench:plain", "__rand_int__", "m:__rand_int__"},
                                    log);
    benchmark.Wait();
    std::istringstream lines(testing::ReadFile(log));
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("\"ZADD")) continue;
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell.substr(1, cell.size() - 2));
        if (fields.size() < 7) break;
        Print("redis-benchmark plain ZADD", clients,
              Figures{std::stod(fields[1]), std::stod(fields[4]), std::stod(fields[6]), 0});
        return;
    }
    std::printf("redis-benchmark gave no figure: %s\n", testing::ReadFile(log).c_str());
}

// Two boards on each primary, so the load spreads over every shard.
std::vector<std::string> BoardsOnEveryPrimary(testing::RedisCluster& cluster) {
    std::vector<std::string> boards;
    std::map<int, int> perPrimary;
    for (int i = 0; boards.size() < 6 && i < 1000; ++i) {
        auto board = "bench_board_" + std::to_string(i);
        auto primary = cluster.PrimaryOf(blocks::server::redis::KeySlot("{b:" + board + "}"));
        if (perPrimary[primary]++ < 2) boards.push_back(board);
    }
    return boards;
}

bool Wants(const Settings& settings, const std::string& level) {
    return std::find(settings.levels.begin(), settings.levels.end(), level) != settings.levels.end();
}

void Run(const std::string& kind, const Settings& settings) {
    testing::TempFolder folder("scores_load");
    std::unique_ptr<testing::RedisServer> redis;
    std::unique_ptr<testing::RedisCluster> cluster;
    std::string address = "sqlite:" + (folder / "scores.db").string();
    std::vector<std::string> boards{"demo_leaderboard_classic"};
    if (kind == "redis") {
        redis = std::make_unique<testing::RedisServer>();
        address = redis->Address();
    } else if (kind == "cluster") {
        cluster = std::make_unique<testing::RedisCluster>();
        address = cluster->Address();
        boards = BoardsOnEveryPrimary(*cluster);
    }
    auto store = OpenStore(address);
    auto seedStart = Clock::now();
    for (const auto& board : boards) Seed(*store, board, settings.players / static_cast<int>(boards.size()));
    std::printf("%-7s seeded %d players over %zu boards in %.1f s\n", kind.c_str(), settings.players, boards.size(),
                std::chrono::duration<double>(Clock::now() - seedStart).count());

    ServiceOptions options{
        .boards = boards, .requestsPerMinute = 0, .registrationsPerAddressPerMinute = 0, .threads = settings.threads,
        .scoreReports = true};
    options.connections.maxConnectionsPerAddress = 100'000;  // every client comes from 127.0.0.1
    ScoreService service(*store, SessionTokens("a benchmark key that is long enough to sign"), NameRules(), options);
    int port = service.Bind("127.0.0.1", 0);
    std::thread server([&] { service.Run(); });
    for (int clients : settings.concurrency) {
        if (redis) PlainZadd(redis->Port(), clients, settings, folder);
        if (Wants(settings, "store")) MeasureStore(kind, *store, boards, clients, settings, redis ? redis->Port() : 0);
        if (Wants(settings, "service")) MeasureService(kind, port, boards, clients, settings);
        if (Wants(settings, "http")) MeasureService(kind, port, boards, clients, settings, true);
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
    app.add_option("--players", settings.players, "players already in the leaderboards")->check(CLI::Range(0, 10'000'000));
    app.add_option("--seconds", settings.seconds, "length of each phase")->check(CLI::Range(0.1, 60.0));
    app.add_option("--max-requests", settings.maxRequests, "requests of each phase at most")->check(CLI::PositiveNumber);
    app.add_option("--stores", settings.stores, "stores to load: sqlite, redis, cluster")->delimiter(',');
    app.add_option("--clients", settings.concurrency, "concurrent clients of each phase")->delimiter(',');
    app.add_option("--slow", settings.slowConnections, "slow and idle connections of the last phase; 0 skips it")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--threads", settings.threads, "the service's workers")->check(CLI::PositiveNumber);
    app.add_option("--levels", settings.levels,
                   "replay (the replay of a 300-move game), store (threads calling the store), service (HTTP), "
                   "http (HTTP answered without the store)")
        ->delimiter(',');
    CLI11_PARSE(app, argc, argv);
    spdlog::set_level(spdlog::level::warn);  // no access line per request
    if (Wants(settings, "replay"))
        for (int clients : settings.concurrency) MeasureReplay(clients, settings);
    for (const auto& kind : settings.stores) Run(kind, settings);
    if (settings.slowConnections > 0) SlowConnections(settings.slowConnections);
    return 0;
}
