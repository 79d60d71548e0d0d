// blocks-scores: the leaderboard service of the game.
#include "server/Boards.h"
#include "server/CrossOrigin.h"
#include "server/GameRules.h"
#include "server/ScoreService.h"
#include "server/StoreAddress.h"
#include "server/StructuredLog.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>
#include <sstream>
#include <thread>

namespace {

// Starts the leaderboard service from its command line and runs it until a signal stops it. main
// parses the options into Settings, blocks the stop signals and starts the log, then loads the
// key, boards, name rules and game rules, opens the store and hands them to ScoreService. One
// thread waits for SIGTERM or SIGINT and calls Stop while main sits in Run. Bad settings end with
// exit code 2, other startup failures with 1.
constexpr size_t kMinimumKeyBytes = 32;
constexpr const char* kKeyVariable = "BLOCKS_SCORES_KEY";

// The initial values are the defaults: an option left off the command line leaves its field as it
// stands here.
struct Settings {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string store = "sqlite:scores.db";
    std::string keyFile;
    std::string boardsFile;
    std::string wordLists;
    std::string portFile;
    int threads = 64;
    int rateLimit = 120;
    size_t maxBody = 16384;  // a game's moves take three bytes a placement
    size_t maxConnections = 10'000;
    size_t maxConnectionsPerAddress = 256;
    double requestTimeout = 10;
    double idleTimeout = 30;
    int registrationsPerAddress = 30;
    int registrationsPerSecond = 200;
    bool scoreReports = false;
    std::int64_t gameLifetime = 7 * 86'400;
    std::int64_t minMoveMillis = 150;
    std::int64_t clockOffset = 0;  // tests only: the service's clock this far from the system's
    std::vector<std::string> allowedOrigins;
};

// Fractions of a millisecond are cut off. The options converted here start at 0.1 seconds, so the
// result is at least 100 ms.
std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

// Every open connection is a descriptor: take all the system lets this process have.
void RaiseDescriptorLimit() {
    // Lifts the soft limit to the hard one, which needs no privilege. A failure is ignored, and
    // the service runs with the limit it was given.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::string ReadKey(const Settings& settings) {
    std::string key;
    // A named key file wins over the environment variable, and one that cannot be read is an
    // error, not a reason to fall back to the variable.
    if (!settings.keyFile.empty()) {
        std::ifstream file(settings.keyFile, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read the key file " + settings.keyFile);
        std::ostringstream text;
        text << file.rdbuf();
        // Line ends after the key are stripped before its length is checked; the variable's value
        // is taken as it is.
        key = text.str();
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    } else if (const char* value = std::getenv(kKeyVariable)) {
        key = value;
    }
    // A missing key arrives here empty and fails the same check as a short one.
    if (key.size() < kMinimumKeyBytes)
        throw std::invalid_argument(std::string("no signing key: pass --key-file FILE or set ") + kKeyVariable +
                                 " (at least " + std::to_string(kMinimumKeyBytes) + " bytes)");
    return key;
}

// The game's packaged files: next to the binary in a build or install, else in the sources.
std::string DefaultAssets() {
    std::error_code error;
    // On Linux this link names the running binary. For /opt/blocks/bin/server the folder tried is
    // /opt/blocks/assets, and it is taken only if it holds DefaultMaster.json.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        auto beside = executable.parent_path().parent_path() / "assets";
        if (std::filesystem::exists(beside / "DefaultMaster.json")) return beside.string();
    }
    return BLOCKS_DEFAULT_ASSETS;
}

void WritePortFile(const std::string& path, int port) {
    auto partial = path + ".partial";
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before the rename.
    std::ofstream(partial) << port << "\n";
    std::filesystem::rename(partial, path);  // readers never see a half-written file
}

}  // namespace

int main(int argc, char** argv) {
    using namespace blocks::server;
    Settings settings;
    CLI::App app{"blocks-scores: the leaderboard service of the game"};
    app.add_option("--host", settings.host, "address to listen on");
    app.add_option("--port", settings.port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--store", settings.store, "sqlite:PATH or redis://HOST:PORT");
    app.add_option("--key-file", settings.keyFile, std::string("file holding the token signing key (else $") +
                                                       kKeyVariable + ")");
    app.add_option("--boards", settings.boardsFile, "master document whose leaderboards are served");
    app.add_option("--word-lists", settings.wordLists, "folder of BlackList.json and WhiteList.json for names");
    app.add_option("--port-file", settings.portFile, "write the bound port to this file once listening");
    app.add_option("--threads", settings.threads, "requests handled at once (waiting connections hold none)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--max-connections", settings.maxConnections, "open connections at most")
        ->check(CLI::Range(1, 1'000'000));
    app.add_option("--max-connections-per-address", settings.maxConnectionsPerAddress,
                   "open connections from one IPv4 address or IPv6 /64 at most")
        ->check(CLI::Range(1, 1'000'000));
    app.add_option("--request-timeout", settings.requestTimeout,
                   "seconds for a whole request, head and body, and for taking its answer")
        ->check(CLI::Range(0.1, 3600.0));
    app.add_option("--idle-timeout", settings.idleTimeout, "seconds a kept-alive connection may wait idle")
        ->check(CLI::Range(0.1, 3600.0));
    app.add_option("--registrations-per-address", settings.registrationsPerAddress,
                   "new players per client address per minute; 0 for no limit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--registrations-per-second", settings.registrationsPerSecond,
                   "new players per second in all; 0 for no limit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--rate-limit", settings.rateLimit, "requests per player per minute; 0 for no limit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--max-body", settings.maxBody, "largest request body in bytes")->check(CLI::Range(64, 1 << 20));
    app.add_flag("--score-reports", settings.scoreReports,
                 "also take v1 score reports, whose numbers the service cannot check");
    app.add_option("--game-lifetime", settings.gameLifetime, "seconds an issued game may take to be reported")
        ->check(CLI::Range(60, 90 * 86'400));
    app.add_option("--min-move-millis", settings.minMoveMillis,
                   "fewest milliseconds a placement takes; a game reported sooner is refused")
        ->check(CLI::Range(0, 10'000));
    app.add_option("--clock-offset", settings.clockOffset,
                   "for tests: seconds the service's clock runs ahead of the system's (negative: behind)")
        ->check(CLI::Range(-3'650LL * 86'400, 3'650LL * 86'400));
    app.add_option("--allow-origin", settings.allowedOrigins,
                   "web page origin (https://host[:port]) whose scripts may call the service, or * for any; repeatable")
        ->check([](const std::string& origin) { return CrossOrigin::Problem(origin); });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help also leaves parse by an exception, but app.exit returns 0 for it; real mistakes
        // become 2, whatever code CLI11 has for them.
        return app.exit(error) == 0 ? 0 : 2;
    }

    // Signals are taken by one waiting thread, so SIGTERM stops the server between requests;
    // blocked before any thread starts (the log's own too), so every thread inherits it.
    sigset_t stopSignals;
    // sigwait needs these signals blocked; otherwise their default action would end the process
    // before the waiting thread could act.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    UseStructuredLog();
    // Whichever way main returns, the buffered lines are written.
    struct LogWrittenAtExit {
        // Declared before the store and the service, so it is destroyed after them and lines
        // logged during their destruction still go out.
        ~LogWrittenAtExit() { spdlog::shutdown(); }
    } logWrittenAtExit;
    RaiseDescriptorLimit();

    // The service is built on *store, so the store is declared first and destroyed after it.
    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<ScoreService> service;
    try {
        auto key = ReadKey(settings);
        auto assets = std::filesystem::path(DefaultAssets());
        // The boards and the game rules both come from this document, so --boards changes both.
        auto master = settings.boardsFile.empty() ? (assets / "DefaultMaster.json").string() : settings.boardsFile;
        auto boards = LoadBoards(master);
        auto lists = settings.wordLists.empty() ? assets : std::filesystem::path(settings.wordLists);
        auto names = NameRules::FromWordLists((lists / "BlackList.json").string(), (lists / "WhiteList.json").string());
        auto rules = LoadGameRules(master);
        // Set before `rules` is moved into the game routes below.
        rules.lifetimeSeconds = settings.gameLifetime;
        rules.minMoveMillis = settings.minMoveMillis;
        store = OpenStore(settings.store);
        // Seconds to microseconds: an offset of 60 becomes 60,000,000. The clock copies the value
        // because it is used after this block ends. The game routes and the service get the same
        // clock, so their times agree.
        const std::int64_t offsetMicros = settings.clockOffset * 1'000'000;
        auto clock = [offsetMicros] {
            return std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count() +
                   offsetMicros;
        };
        // This has to come before the service is built, since the key is moved into SessionTokens
        // there.
        auto games = std::make_shared<GameReplayRoutes>(*store, GameTickets(key), std::move(rules), clock);
        ServiceOptions options{.boards = boards,
                               .maxBodyBytes = settings.maxBody,
                               .requestsPerMinute = settings.rateLimit,
                               .registrationsPerAddressPerMinute = settings.registrationsPerAddress,
                               .registrationsPerSecond = settings.registrationsPerSecond,
                               .threads = settings.threads,
                               .nowMicros = clock,
                               .games = games,
                               .scoreReports = settings.scoreReports,
                               .allowedOrigins = settings.allowedOrigins};
        options.connections.maxConnections = settings.maxConnections;
        options.connections.maxConnectionsPerAddress = settings.maxConnectionsPerAddress;
        options.connections.requestTimeout = Milliseconds(settings.requestTimeout);
        options.connections.idleTimeout = Milliseconds(settings.idleTimeout);
        service = std::make_unique<ScoreService>(*store, SessionTokens(std::move(key)), std::move(names), options);
    } catch (const std::invalid_argument& error) {
        // Reached for a short key or an unknown store address, for example. This handler has to
        // stand before the general one, which would otherwise catch these errors too and return 1.
        std::cerr << "blocks-scores: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "blocks-scores: " << error.what() << "\n";
        return 1;
    }
    // The result is the bound port, which differs from the setting when 0 was asked for, or a
    // negative number on failure. The stopper thread starts only after this early return, because
    // destroying a joinable std::thread terminates the process.
    int port = service->Bind(settings.host, settings.port);
    if (port < 0) {
        std::cerr << "blocks-scores: cannot listen on " << settings.host << ":" << settings.port << "\n";
        return 1;
    }

    std::thread stopper([&] {
        int signal = 0;
        // The signal is taken here without a handler, so logging and Stop run as ordinary thread
        // code, where locking and allocating are allowed.
        sigwait(&stopSignals, &signal);
        LogEvent("info", "stopping", {{"signal", signal}});
        service->Stop();
    });
    LogEvent("info", "listening", {{"host", settings.host}, {"port", port}, {"store", settings.store}});
    if (!settings.portFile.empty()) WritePortFile(settings.portFile, port);
    service->Run();
    // After a normal stop the thread may be done already, but it is not joined yet, so its handle
    // is still valid. If it was still waiting, it logs and calls Stop as for a real signal.
    pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the waiter if the server ended on its own
    // The thread uses the service and the signal set by reference, so it has to end before main's
    // locals go.
    stopper.join();
    LogEvent("info", "stopped");
    return 0;
}
