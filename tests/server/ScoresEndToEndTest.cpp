// Two real games on one real score service: each player's scores reach the other's ranking,
// and scores made while the service is down arrive once it is back, in the same run, and are
// not posted again.
#include "Processes.h"
#include "data/json/Json.h"
#include "data/records/BlocksRecords.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>

#include <sstream>

namespace blocks::server {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::ChildProcess;
using testing::ScoresProcess;
using testing::TempFolder;
using testing::WaitFor;

constexpr auto kBound = std::chrono::minutes(4);
const std::string kClassic = "demo_leaderboard_classic";
const std::string kTotal = "demo_leaderboard_total";

// One player: a data folder of its own, and the game run on it.
class Player {
public:
    Player(const TempFolder& folder, const std::string& name) : _folder(folder / name) { fs::create_directories(_folder); }

    std::unique_ptr<ChildProcess> Play(const std::string& scoresUrl, std::vector<std::string> arguments) const {
        std::vector<std::string> command{BLOCKS_BINARY, "--data-dir", _folder.string(), "--headless",
                                         "--scores-url", scoresUrl};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(command, _folder / "game.log");
    }

    data::UserBlocks Stored() const {
        platform::ManualWallClock clock;
        platform::SqliteSettingsStore store(platform::SqliteDatabase::Open(_folder, clock));
        auto text = store.Read("Blocks_UserBlocks");
        return text.empty() ? data::UserBlocks{} : json::To<data::UserBlocks>(text);
    }
    // The score cached for a mode, waiting to be delivered, or -1.
    std::int64_t Cached(const std::string& mode) const {
        platform::ManualWallClock clock;
        platform::SqliteSettingsStore store(platform::SqliteDatabase::Open(_folder, clock));
        auto text = store.Read("Fundamental_RequestCache");
        if (text.empty()) return -1;
        for (const auto& entry : json::ParseUntrusted(text).value("submitScores", Json::array()))
            if (entry.value("mode", "") == mode) return entry.value("score", std::int64_t{-1});
        return -1;
    }

    // The service's answers as this player, signed in with the account the game made.
    Json Ranking(int port, const std::string& board) const {
        auto account = testing::ReadFile(_folder / "scores_account.json");
        if (account.empty()) return {};
        httplib::Client client("127.0.0.1", port);
        auto signedIn = client.Post("/v1/players", account, "application/json");
        if (!signedIn || signedIn->status != 200) return {};
        auto token = Json::parse(signedIn->body)["token"].get<std::string>();
        auto page = client.Get("/v1/leaderboards/" + board + "?span=all&count=100", {{"Authorization", "Bearer " + token}});
        return page && page->status == 200 ? Json::parse(page->body) : Json();
    }
    std::string Id(int port) const {
        auto account = testing::ReadFile(_folder / "scores_account.json");
        if (account.empty()) return "";
        httplib::Client client("127.0.0.1", port);
        auto signedIn = client.Post("/v1/players", account, "application/json");
        return signedIn && signedIn->status == 200 ? Json::parse(signedIn->body).value("playerId", "") : "";
    }

    std::string Log() const { return testing::ReadFile(_folder / "game.log"); }

private:
    fs::path _folder;
};

// The score a ranking shows for a player, or -1.
std::int64_t ScoreOf(const Json& ranking, const std::string& playerId) {
    if (!ranking.is_object() || playerId.empty()) return -1;
    for (const auto& entry : ranking["entries"])
        if (entry["i"] == playerId) return entry["s"].get<std::int64_t>();
    return -1;
}

// How many requests of a route the service has answered, from its metrics.
std::uint64_t Answered(int port, const std::string& route) {
    httplib::Client client("127.0.0.1", port);
    auto metrics = client.Get("/metrics");
    if (!metrics || metrics->status != 200) return 0;
    std::uint64_t total = 0;
    std::istringstream lines(metrics->body);
    const std::string prefix = "blocks_scores_requests_total{route=\"" + route + "\"";
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(prefix)) total += std::stoull(line.substr(line.rfind(' ') + 1));
    return total;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(ScoresEndToEndTest, TwoGamesShareRankingsAndScoresMadeWhileTheServiceIsDownArriveLater) {
    TempFolder folder{"scores_e2e"};
    // The test reads the rankings as the players themselves, more often than a player would.
    const std::vector<std::string> unlimited{"--rate-limit", "0"};
    auto scores = std::make_unique<ScoresProcess>("sqlite:" + (folder / "scores.db").string(), folder.Path(), unlimited);
    Player ann(folder, "ann"), bob(folder, "bob");

    // Both play whole games at once, then start again without playing so that anything
    // still cached is delivered.
    {
        auto annGame = ann.Play(scores->Url(), {"--autoplay", "--frames", "7000", "--seed", "3"});
        auto bobGame = bob.Play(scores->Url(), {"--autoplay", "--frames", "7000", "--seed", "4"});
        ASSERT_EQ(annGame->Wait(), 0);
        ASSERT_EQ(bobGame->Wait(), 0);
    }
    ASSERT_GT(ann.Stored().totalScore, 0);
    ASSERT_GT(bob.Stored().totalScore, 0);
    {
        auto annGame = ann.Play(scores->Url(), {});
        auto bobGame = bob.Play(scores->Url(), {});
        // The total holds ended games only; the stored best may also hold the score of the
        // game the frame limit cut short, which was never reported.
        auto delivered = [&](const Player& player, const Player& other) {
            auto id = player.Id(scores->Port());
            auto stored = player.Stored();
            auto best = ScoreOf(other.Ranking(scores->Port(), kClassic), id);
            return ScoreOf(other.Ranking(scores->Port(), kTotal), id) == stored.totalScore && best > 0 &&
                   best <= stored.HightScore("classic");
        };
        EXPECT_TRUE(WaitFor([&] { return delivered(ann, bob) && delivered(bob, ann); }, kBound))
            << "each player's best and total are in the other's ranking\n"
            << testing::ReadFile(folder / "scores.log").substr(0, 3000);
    }

    // The service dies while Ann plays; the games she finishes meanwhile stay cached.
    auto totalBefore = ann.Stored().totalScore;
    {
        auto annGame = ann.Play(scores->Url(), {"--autoplay", "--seed", "5"});
        scores->Process().Signal(SIGKILL);
        scores->Process().Wait();
        ASSERT_TRUE(WaitFor(
            [&] {
                auto total = ann.Stored().totalScore;
                return total > totalBefore && ann.Cached("total") == total;
            },
            kBound))
            << "a game ended and its total waits in the cache";
        annGame->Signal(SIGKILL);
        annGame->Wait();
    }
    auto annStored = ann.Stored();
    EXPECT_EQ(ann.Cached("total"), annStored.totalScore) << "the undelivered total survived the kill";

    // The next start comes while the service is still down; it comes back on the same port and
    // store during that run, and what was cached is delivered and leaves the cache.
    const int port = scores->Port();
    const std::string url = scores->Url();
    const std::string failedSignIn = "sign-in at the score service failed";
    const auto failedBefore = Count(ann.Log(), failedSignIn);
    auto annGame = ann.Play(url, {});
    ASSERT_TRUE(WaitFor([&] { return Count(ann.Log(), failedSignIn) > failedBefore; }, kBound));
    scores = std::make_unique<ScoresProcess>("sqlite:" + (folder / "scores.db").string(), folder.Path(), unlimited,
                                             port);
    auto annId = ann.Id(scores->Port());
    EXPECT_TRUE(WaitFor([&] { return ScoreOf(bob.Ranking(scores->Port(), kTotal), annId) == annStored.totalScore; },
                        kBound));
    EXPECT_LE(ScoreOf(bob.Ranking(scores->Port(), kClassic), annId), annStored.HightScore("classic"));
    EXPECT_GT(ScoreOf(bob.Ranking(scores->Port(), kClassic), annId), 0);
    EXPECT_TRUE(WaitFor([&] { return ann.Cached("total") == -1 && ann.Cached("classic") == -1; }, kBound))
        << "delivered scores leave the cache";
    annGame->Signal(SIGKILL);
    annGame->Wait();

    // A later start signs in and posts nothing again.
    const auto signInsBefore = Answered(port, "register"), reportsBefore = Answered(port, "report");
    EXPECT_EQ(ann.Play(url, {"--frames", "3000"})->Wait(), 0);
    EXPECT_GT(Answered(port, "register"), signInsBefore) << "the run signed in";
    EXPECT_EQ(Answered(port, "report"), reportsBefore);
}

}  // namespace
}  // namespace blocks::server
