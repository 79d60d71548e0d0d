// The daily challenge through the whole game in-process, against the real score service on
// loopback with a clock the test moves: the home entry's states, the same deals for two
// devices on a day and others the next day, one ranked attempt a day, and yesterday's ranking
// in the ranking window. With BLOCKS_WRITE_SCREENSHOTS=1 the home screen with a played daily
// is written to docs/screenshots/.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../boot/AppFixture.h"
#include "InProcessService.h"
#include "Processes.h"
#include "gui/ConfirmDialog.h"
#include "leaderboard/LeaderBoardDialog.h"
#include "leaderboard/LeaderBoardLoader.h"
#include "listeners/ScoreRecorder.h"
#include "platform/services/game_services/HttpGameServices.h"
#include "platform/text/WordFilter.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "screens/DailyEntry.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "server/Boards.h"
#include "server/ScoreService.h"
#include "server/SqliteScoreStore.h"

namespace blocks::server {
namespace {

using leaderboard::LeaderBoardDialog;
using leaderboard::LeaderBoardView;
using leaderboard::RankItem;
using screens::DailyEntry;
using screens::Game;
using screens::Home;
using State = DailyEntry::State;

constexpr const char* kHome = "GUI/GroupScene/Home";
constexpr std::int64_t kDay = 86'400'000'000;
// Half past ten in the morning, UTC: the day has hours to go either way.
constexpr std::int64_t kStart = 20'810 * kDay + 37'800'000'000;

// The three pieces of a game's first deal.
using Deal = std::vector<puzzle::Grid>;

class DailyFlowTest : public boot::testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        demoAds = "never";  // no interstitial stands between the game and home
        const std::string master = std::string(BLOCKS_ASSETS_DIR) + "/DefaultMaster.json";
        auto rules = LoadGameRules(master);
        rules.minMoveMillis = 0;  // the frames of a test run faster than a hand
        auto clock = [this] { return now.load(); };
        auto games = std::make_shared<GameReplayRoutes>(store, GameTickets(kKey), rules, clock);
        service = std::make_unique<testing::InProcessService>(std::make_unique<ScoreService>(
            store, SessionTokens(kKey),
            NameRules(std::make_shared<platform::WordFilter>(platform::WordPattern({"bad"}), platform::WordPattern({}))),
            ServiceOptions{.boards = LoadBoards(master), .maxBodyBytes = 16384, .requestsPerMinute = 0, .threads = 4,
                           .nowMicros = clock, .games = games}));
        ASSERT_TRUE(service->Ready());
        devices = folder;
    }
    void TearDown() override {
        AppTest::TearDown();
        client.reset();
        std::filesystem::remove_all(devices);
    }

    // A returning player's device, started on the service at `port` (0: none, this device's
    // own boards), at home.
    Home* StartDevice(const std::string& name, int port, bool drawn = false) {
        Stop();
        client.reset();
        folder = devices / name;
        std::filesystem::create_directories(folder);
        ReturningPlayer();
        if (port) {
            client = std::make_unique<platform::HttpGameServices>("http://127.0.0.1:" + std::to_string(port), folder,
                                                                  2000, platform::BackoffPolicy{0.01, 0.05, 0});
        }
        gameServices = client.get();
        Start(drawn);
        return WaitShown<Home>();
    }
    DailyEntry* Entry() {
        Home* home = Shown<Home>();
        return home ? home->daily : nullptr;
    }
    bool WaitEntry(State state) {
        return StepUntilFromWorker([&] { return Entry() && Entry()->CurrentState() == state; });
    }
    bool WaitPlaying(Game& game) {
        return StepUntil([&game] {
            auto* lattis = game._lattisView->Game();
            return lattis && lattis->CurrentState() == lattis->playing.get();
        });
    }

    struct Played {
        Deal deal;
        std::string gameId;
        int score = -1;
    };
    // Taps the daily, places `placements` pieces and leaves the game for home; the game's
    // first deal, its ticket and score.
    Played PlayDaily(int placements) {
        Played played;
        Tap(std::string(kHome) + "/Daily");
        // The service deals today's game before the game screen opens.
        if (!StepUntilFromWorker([&] { return Shown<Game>() != nullptr; })) return played;
        Game* game = WaitShown<Game>();
        if (!game || !WaitPlaying(*game)) return played;
        puzzle::LattisGame& lattis = *game->_lattisView->Game();
        EXPECT_EQ(game->ModeID(), "daily");
        for (int slot = 0; slot < puzzle::LattisGame::NUM_NEXT_BLOCK; ++slot)
            played.deal.push_back(lattis.NextGeometricAt(slot).values);
        played.gameId = lattis.record.gameId;
        for (int placed = 0; placed < placements; ++placed) {
            if (!WaitPlaying(*game) || !PlaceFirstFit(*game->_lattisView->Game())) return played;
        }
        if (!StepUntil([&] { return game->scoreRecorder->GetScore() > 0; })) return played;
        played.score = game->scoreRecorder->GetScore();
        Tap("GUI/GroupScene/Game/Pause");
        if (!WaitShown<screens::MenuInGame>()) return played;
        Tap("GUI/GroupDialog/MenuInGame/Card/Home");
        if (!WaitShown<gui::ConfirmDialog>()) return played;
        Tap("GUI/GroupDialog/Confirm/Card/Button0");
        EXPECT_NE(WaitShown<Home>(), nullptr);
        return played;
    }
    // The daily ranking of a span as the ranking window shows it: score texts of its rows.
    std::vector<std::string> DailyRanking(const std::string& span) {
        std::vector<std::string> scores;
        Tap(std::string(kHome) + "/Buttons/LeaderBoards");
        auto* dialog = WaitShown<LeaderBoardDialog>();
        if (!dialog) return scores;
        LeaderBoardView& view = *dialog->leaderBoardView;
        view.Setup("daily", span);
        auto loaded = [&] { return view.CurrentView && !view.CurrentView->IsLoading && !view.CurrentView->IsError; };
        auto answered = [&] { return view.CurrentView && !view.CurrentView->IsLoading; };
        EXPECT_TRUE(StepUntilFromWorker(answered));
        if (!loaded()) return scores;
        Frames(2);
        for (int row = 0; row < view.scrollView->Count(); ++row) {
            auto* item = view.scrollView->ItemFor(row);
            if (item) scores.push_back(item->GetComponent<RankItem>()->txtScore->text);
        }
        dialog->Close();
        WaitGone<LeaderBoardDialog>();
        return scores;
    }

    static constexpr const char* kKey = "a test key of thirty-two bytes...";
    testing::TempFolder serviceFolder{"daily"};
    SqliteScoreStore store{(serviceFolder / "scores.db").string()};
    std::atomic<std::int64_t> now{kStart};
    std::unique_ptr<testing::InProcessService> service;
    std::unique_ptr<platform::HttpGameServices> client;
    std::filesystem::path devices;
};

// Without a service that answers the daily cannot be dealt: the entry says so and a tap
// starts nothing, whether the service is down or the game plays on this device's own boards.
TEST_F(DailyFlowTest, WithoutAServiceTheDailyIsUnavailableAndATapStartsNoGame) {
    for (int port : {testing::FreeLoopbackPort(), 0}) {
        ASSERT_NE(StartDevice("offline-" + std::to_string(port), port), nullptr);
        ASSERT_TRUE(WaitEntry(State::Unavailable)) << port;
        EXPECT_EQ(Entry()->txtStatus->text, DailyEntry::kUnavailable);
        EXPECT_EQ(Entry()->txtCountdown->text, "");
        Tap(std::string(kHome) + "/Daily");
        Frames(120);
        EXPECT_EQ(Shown<Game>(), nullptr) << port;
        EXPECT_NE(Shown<Home>(), nullptr);
    }
}

// Two devices get the same first deal on a day; the next day (the service's clock moved)
// brings other deals, and yesterday's ranking stays readable in the ranking window.
TEST_F(DailyFlowTest, TwoDevicesAreDealtAlikeOnADayAndOtherwiseTheNextDay) {
    ASSERT_NE(StartDevice("ann", service->Port()), nullptr);
    ASSERT_TRUE(WaitEntry(State::NotPlayed));
    EXPECT_EQ(Entry()->txtCountdown->text.substr(0, 8), "Next in ");
    Played ann = PlayDaily(2);
    ASSERT_GT(ann.score, 0);
    ASSERT_FALSE(ann.gameId.empty()) << "dealt by the service";
    // Sent after the game ends: her device stays until the service has it.
    ASSERT_TRUE(WaitEntry(State::Played));
    ASSERT_TRUE(StepUntilFromWorker([&] { return Entry()->Status().self.has_value(); })) << "Ann's game arrived";

    ASSERT_NE(StartDevice("bob", service->Port()), nullptr);
    ASSERT_TRUE(WaitEntry(State::NotPlayed)) << "Ann's attempt is hers";
    Played bob = PlayDaily(1);
    ASSERT_GT(bob.score, 0);
    EXPECT_EQ(bob.deal, ann.deal);
    EXPECT_NE(bob.gameId, ann.gameId);
    ASSERT_TRUE(WaitEntry(State::Played));
    ASSERT_TRUE(StepUntilFromWorker([&] { return Entry()->Status().self.has_value(); })) << "Bob's game arrived";

    now += kDay;
    ASSERT_NE(StartDevice("bob", service->Port()), nullptr);
    ASSERT_TRUE(WaitEntry(State::NotPlayed)) << "a new day, a new attempt";
    EXPECT_TRUE(DailyRanking("day").empty());
    auto yesterday = DailyRanking("yesterday");
    EXPECT_EQ(yesterday, (std::vector<std::string>{std::to_string(std::max(ann.score, bob.score)),
                                                   std::to_string(std::min(ann.score, bob.score))}));
    Played tomorrow = PlayDaily(1);
    EXPECT_FALSE(tomorrow.deal.empty());
    EXPECT_NE(tomorrow.deal, ann.deal);
}

// The entry shows the ranked attempt's score and rank; a second game the same day is dealt
// alike and replayed, but the day's standing stays the first game's.
TEST_F(DailyFlowTest, TheEntryShowsTheRankedAttemptAndASecondGameThatDayIsNotRanked) {
    ASSERT_NE(StartDevice("ann", service->Port(), true), nullptr);
    ASSERT_TRUE(WaitEntry(State::NotPlayed));
    EXPECT_EQ(Entry()->txtStatus->text, DailyEntry::kNotPlayed);
    Played first = PlayDaily(1);
    ASSERT_GT(first.score, 0);
    ASSERT_TRUE(WaitEntry(State::Played));
    ASSERT_TRUE(StepUntilFromWorker([&] { return Entry()->Status().self.has_value(); }));
    const std::string shown = "Played: " + std::to_string(first.score) + ", rank 1";
    EXPECT_EQ(Entry()->txtStatus->text, shown);
    EXPECT_EQ(Entry()->txtCountdown->text.substr(0, 8), "Next in ");

    Played second = PlayDaily(3);
    ASSERT_GT(second.score, first.score);
    EXPECT_EQ(second.deal, first.deal);
    // The second game reaches the service and changes nothing there.
    ASSERT_TRUE(StepUntilFromWorker([&] {
        return StoredValue("Fundamental_RequestCache").find(second.gameId) == std::string::npos;
    }));
    EXPECT_EQ(DailyRanking("day"), std::vector<std::string>{std::to_string(first.score)});
    ASSERT_TRUE(StepUntilFromWorker([&] { return Entry()->CurrentState() == State::Played && Entry()->Status().self; }));
    EXPECT_EQ(Entry()->txtStatus->text, shown);
    Snapshot("home-daily.png");
}

}  // namespace
}  // namespace blocks::server
