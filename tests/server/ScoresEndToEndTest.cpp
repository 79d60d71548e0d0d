// Two real games on one real score service that takes only the games it issued and replays:
// each player's verified games reach the other's ranking, and a verified game finished while
// the service is down arrives once it is back, in the same run, and is not sent again.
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
    // The issued games cached, waiting to be delivered.
    size_t CachedGames() const {
        platform::ManualWallClock clock;
        platform::SqliteSettingsStore store(platform::SqliteDatabase::Open(_folder, clock));
        auto text = store.Read("Fundamental_RequestCache");
        return text.empty() ? 0 : json::ParseUntrusted(text).value("playedGames", Json::array()).size();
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

const std::string kDealtByService = "dealt from the score service's seed";
const std::string kRefused = "refused by the score service";

TEST(ScoresEndToEndTest, VerifiedGamesShareRankingsAndOneFinishedWhileTheServiceIsDownArrivesLater) {
    TempFolder folder{"scores_e2e"};
    // The test reads the rankings as the players themselves, more often than a player would;
    // the headless games play faster than a hand can.
    const std::vector<std::string> options{"--rate-limit", "0", "--min-move-millis", "0"};
    auto scores = std::make_unique<ScoresProcess>("sqlite:" + (folder / "scores.db").string(), folder.Path(), options);
    Player ann(folder, "ann"), bob(folder, "bob");

    // Both play until a game the service issued has reached the other's ranking. The service's
    // total sums verified games only, the device's every ended game; the device's best may also
    // hold the tutorial's game, dealt from a local seed.
    {
        auto annGame = ann.Play(scores->Url(), {"--autoplay", "--seed", "3"});
        auto bobGame = bob.Play(scores->Url(), {"--autoplay", "--seed", "4"});
        auto delivered = [&](const Player& player, const Player& other) {
            auto id = player.Id(scores->Port());
            auto best = ScoreOf(other.Ranking(scores->Port(), kClassic), id);
            auto total = ScoreOf(other.Ranking(scores->Port(), kTotal), id);
            auto stored = player.Stored();
            return best > 0 && best <= stored.HightScore("classic") && total >= best && total <= stored.totalScore;
        };
        EXPECT_TRUE(WaitFor([&] { return delivered(ann, bob) && delivered(bob, ann); }, kBound))
            << "each player's verified games are in the other's ranking\n"
            << testing::ReadFile(folder / "scores.log").substr(0, 3000);
        annGame->Signal(SIGKILL);
        bobGame->Signal(SIGKILL);
        annGame->Wait();
        bobGame->Wait();
    }
    EXPECT_GT(Count(ann.Log(), kDealtByService), 0u);
    EXPECT_EQ(Count(ann.Log(), kRefused) + Count(bob.Log(), kRefused), 0u) << "every game sent replays as played";
    EXPECT_EQ(Answered(scores->Port(), "report"), 0u) << "no bare score is posted";

    // The service dies while Ann plays a game it issued; that game, finished meanwhile, stays cached.
    const auto annTotalBefore = ScoreOf(bob.Ranking(scores->Port(), kTotal), ann.Id(scores->Port()));
    {
        const auto dealtBefore = Count(ann.Log(), kDealtByService);
        auto annGame = ann.Play(scores->Url(), {"--autoplay", "--seed", "5"});
        ASSERT_TRUE(WaitFor([&] { return Count(ann.Log(), kDealtByService) > dealtBefore; }, kBound));
        scores->Process().Signal(SIGKILL);
        scores->Process().Wait();
        ASSERT_TRUE(WaitFor([&] { return ann.CachedGames() > 0; }, kBound)) << "a verified game waits in the cache";
        annGame->Signal(SIGKILL);
        annGame->Wait();
    }
    EXPECT_GT(ann.CachedGames(), 0u) << "the undelivered game survived the kill";

    // The next start comes while the service is still down; it comes back on the same port and
    // store during that run, and the cached game is delivered and leaves the cache.
    const int port = scores->Port();
    const std::string url = scores->Url();
    const std::string failedSignIn = "sign-in at the score service failed";
    const auto failedBefore = Count(ann.Log(), failedSignIn);
    auto annGame = ann.Play(url, {});
    ASSERT_TRUE(WaitFor([&] { return Count(ann.Log(), failedSignIn) > failedBefore; }, kBound));
    scores = std::make_unique<ScoresProcess>("sqlite:" + (folder / "scores.db").string(), folder.Path(), options,
                                             port);
    auto annId = ann.Id(scores->Port());
    EXPECT_TRUE(WaitFor([&] { return ann.CachedGames() == 0; }, kBound)) << "the delivered game leaves the cache";
    EXPECT_GT(ScoreOf(bob.Ranking(scores->Port(), kTotal), annId), annTotalBefore) << "it counts in the total";
    EXPECT_LE(ScoreOf(bob.Ranking(scores->Port(), kTotal), annId), ann.Stored().totalScore);
    EXPECT_EQ(Count(ann.Log(), kRefused), 0u);
    annGame->Signal(SIGKILL);
    annGame->Wait();

    // A later start signs in and sends nothing again.
    const auto signInsBefore = Answered(port, "register"), gamesBefore = Answered(port, "settle_game");
    EXPECT_EQ(ann.Play(url, {"--frames", "3000"})->Wait(), 0);
    EXPECT_GT(Answered(port, "register"), signInsBefore) << "the run signed in";
    EXPECT_EQ(Answered(port, "settle_game"), gamesBefore);
}

}  // namespace
}  // namespace blocks::server
