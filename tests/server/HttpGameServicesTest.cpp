// The game's client of the score service against the real service on loopback: one device
// account per data folder, reports, pages and names, and a service that is down.
#include "Processes.h"
#include "platform/services/game_services/HttpGameServices.h"
#include "platform/services/game_services/ScoreRange.h"
#include "platform/text/WordFilter.h"
#include "server/ScoreService.h"
#include "server/SqliteScoreStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace blocks::server {
namespace {

using platform::HttpGameServices;
using platform::RankingPage;
using platform::ServiceResult;
using testing::TempFolder;
using testing::WaitFor;

// Each test gets its own service on a loopback port, run by a background thread, while the
// clients' callbacks are pumped on the test's thread. Devices are told apart only by their data
// folder, so a test restarts a device by asking for the same folder name again.
class HttpGameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, and Bind returns the one chosen. It runs before
        // the thread starts, so `port` is set before a test builds a client from it.
        port = service.Bind("127.0.0.1", 0);
        server = std::thread([this] { service.Run(); });
    }
    void TearDown() override {
        // Stop has to come before join, which waits for Run to return. The thread must be joined
        // here, since destroying a joinable std::thread terminates the process.
        service.Stop();
        server.join();
    }

    // The same folderName gives the same data folder and so the same account. toPort 0 means the
    // fixture's own service; another value points the client elsewhere.
    std::unique_ptr<HttpGameServices> Client(const std::string& folderName, int toPort = 0) {
        auto dataFolder = folder / folderName;
        std::filesystem::create_directories(dataFolder);
        auto client = std::make_unique<HttpGameServices>("http://127.0.0.1:" + std::to_string(toPort ? toPort : port),
                                                         dataFolder, 2000);
        client->Activate();
        return client;
    }
    // Runs frames (DeliverCompleted) until the callback has come.
    static ServiceResult Await(HttpGameServices& client, const std::function<void(platform::ResultCallback)>& call) {
        std::optional<ServiceResult> result;
        call([&](const ServiceResult& answer) { result = answer; });
        // The callback writes to a local, so frames are run here until it has. If none comes, the
        // expectation fails and the caller gets a default ServiceResult instead of reading an
        // empty optional.
        EXPECT_TRUE(WaitFor([&] {
            client.DeliverCompleted();
            return result.has_value();
        }));
        return result.value_or(ServiceResult{});
    }
    static RankingPage Ranking(HttpGameServices& client, const std::string& board) {
        std::optional<RankingPage> page;
        client.LoadRanking({board, platform::TimeSpan::Week, 1, 20}, [&](const ServiceResult& result, const RankingPage& loaded) {
            EXPECT_TRUE(result.success) << result.message;
            page = loaded;
        });
        EXPECT_TRUE(WaitFor([&] {
            client.DeliverCompleted();
            return page.has_value();
        }));
        return page.value_or(RankingPage{});
    }

    // Declaration order matters: the database path comes from the folder and the service is built
    // on the store, so each must exist before the next and outlive it.
    TempFolder folder{"client"};
    SqliteScoreStore store{(folder / "scores.db").string()};
    // One blocked word and two boards are all the tests need: "Badboy" trips the filter, and a
    // report to a board outside this list fails.
    ScoreService service{store, SessionTokens("a test key of thirty-two bytes..."),
                         NameRules(std::make_shared<platform::WordFilter>(platform::WordPattern({"bad"}),
                                                                          platform::WordPattern({}))),
                         ServiceOptions{.boards = {"classic", "total"}, .threads = 8, .scoreReports = true}};
    std::thread server;
    int port = 0;
};

TEST_F(HttpGameServicesTest, TwoDevicesReportNameThemselvesAndSeeEachOther) {
    auto ann = Client("ann"), bob = Client("bob");
    ASSERT_TRUE(Await(*ann, [&](auto done) { ann->Authenticate(done); }).success);
    ASSERT_TRUE(WaitFor([&] {
        ann->DeliverCompleted();
        return ann->IsAuthenticated();
    }));
    EXPECT_TRUE(Await(*ann, [&](auto done) { ann->ReportScore(150, "classic", done); }).success);
    // Bob's client gets no explicit Authenticate from the test, so a report must succeed without
    // one.
    EXPECT_TRUE(Await(*bob, [&](auto done) { bob->ReportScore(200, "classic", done); }).success);
    EXPECT_TRUE(Await(*ann, [&](auto done) { ann->UpdateName("Ann", done); }).success);
    auto refused = Await(*bob, [&](auto done) { bob->UpdateName("Badboy", done); });
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, "This name is inappropriate. Please choose another");

    auto page = Ranking(*bob, "classic");
    ASSERT_EQ(page.entries.size(), 2u);
    // Bob's 200 beats Ann's 150, so Ann is at index 1 with rank 2. Bob's client reading "Ann"
    // shows that the rename reached the service.
    EXPECT_EQ(page.entries[1], (platform::RankingEntry{ann->PlayerId(), "Ann", 150, 2}));
    ASSERT_TRUE(page.self);
    EXPECT_EQ(page.self->userId, bob->PlayerId());
    EXPECT_FALSE(Await(*ann, [&](auto done) { ann->ReportScore(10, "no such board", done); }).success);
}

TEST_F(HttpGameServicesTest, ADataFolderKeepsItsAccountAcrossStarts) {
    std::string first;
    {
        auto client = Client("device");
        EXPECT_TRUE(Await(*client, [&](auto done) { client->ReportScore(70, "total", done); }).success);
        first = client->PlayerId();
    }
    // Without this check, two empty ids would pass as the same account below.
    ASSERT_FALSE(first.empty());
    auto again = Client("device");
    ASSERT_TRUE(WaitFor([&] {
        again->DeliverCompleted();
        return again->IsAuthenticated();
    }));
    EXPECT_EQ(again->PlayerId(), first);

    // A damaged account file is kept aside and the device starts over with a new account.
    std::ofstream(folder / "device" / HttpGameServices::kAccountFile) << "{not json";
    // The temporary stream above closed at the end of its statement, so the broken text is in the
    // file before this client opens the folder.
    auto fresh = Client("device");
    ASSERT_TRUE(Await(*fresh, [&](auto done) { fresh->Authenticate(done); }).success);
    ASSERT_TRUE(WaitFor([&] {
        fresh->DeliverCompleted();
        return fresh->IsAuthenticated();
    }));
    EXPECT_NE(fresh->PlayerId(), first);
    EXPECT_TRUE(std::filesystem::exists(folder / "device" / (std::string(HttpGameServices::kAccountFile) + ".damaged")));
}

TEST_F(HttpGameServicesTest, TheLargestScoreTheGameKeepsIsTheLargestTheServiceTakes) {
    auto client = Client("top");
    EXPECT_TRUE(Await(*client, [&](auto done) { client->ReportScore(platform::kMaxLeaderboardScore, "total", done); }).success);
    // One above the maximum must come back as refused, not merely failed, and the ranking below
    // must still show the earlier score.
    auto beyond = Await(*client, [&](auto done) { client->ReportScore(platform::kMaxLeaderboardScore + 1, "total", done); });
    EXPECT_FALSE(beyond.success);
    EXPECT_TRUE(beyond.refused);
    EXPECT_EQ(Ranking(*client, "total").entries.at(0).score, platform::kMaxLeaderboardScore);
}

TEST_F(HttpGameServicesTest, AServiceThatIsDownFailsTheCallInsteadOfWaiting) {
    auto client = Client("offline", testing::FreeLoopbackPort());
    auto result = Await(*client, [&](auto done) { client->ReportScore(5, "classic", done); });
    EXPECT_FALSE(result.success);
    EXPECT_NE(result.message.find("unreachable"), std::string::npos) << result.message;
    EXPECT_FALSE(client->IsAuthenticated());
}

}  // namespace
}  // namespace blocks::server
