/*
 * Exercises a game service that keeps sign-in, scores and names on the device, against a real
 * SQLite file in a temporary folder and a clock the tests set by hand. Requests only queue their
 * answers, and DeliverCompleted() runs the callbacks, so the Report and Load helpers deliver
 * before they return. Sessions opened on the same folder share one database, which is how a
 * restart is played: drop the services, then open new ones. The last suite checks the period
 * arithmetic alone, without any database.
 */
#include "platform/services/game_services/LocalGameServices.h"

#include "../platform_storage/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace blocks::platform {
namespace {


// Tests think in Unix seconds while the services take Ticks, so each time passes through here:
// At(0) is kUnixEpochTicks, and At(1) is one kTicksPerSecond later.
constexpr Ticks At(long long unixSeconds) { return kUnixEpochTicks + unixSeconds * kTicksPerSecond; }
// Exactly 20808 days of 86400 seconds, hence midnight. Day 0 was a Thursday and 20808 leaves 4
// when divided by 7, hence a Monday. The period tests rely on both facts.
constexpr long long kMonday = 1797811200;  // 2026-12-21 00:00
constexpr long long kHour = 3600;
constexpr long long kDay = 24 * kHour;

class LocalGameServicesTest : public ::testing::Test {
protected:
    // Each call opens the database in the same folder again, so calling it after a reset acts as
    // the next start of the game. The result is set up and activated but not signed in.
    std::unique_ptr<LocalGameServices> Open() {
        auto services = std::make_unique<LocalGameServices>(SqliteDatabase::Open(dir.Path(), clock), clock);
        services->Configure({});
        services->Activate();
        return services;
    }
    // Sign-in takes effect inside Authenticate, so no delivery is needed before the services are
    // used; the null callback means nobody waits for the answer.
    std::unique_ptr<LocalGameServices> OpenSignedIn() {
        auto services = Open();
        services->Authenticate(nullptr);
        return services;
    }
    // Checks the delivery rule on every use: no answer may exist before DeliverCompleted and one
    // must exist after it. When none comes, the test is marked failed and a default result is
    // returned, so the caller can go on.
    ServiceResult Report(LocalGameServices& services, std::int64_t score, const std::string& board) {
        std::optional<ServiceResult> answer;
        services.ReportScore(score, board, [&](const ServiceResult& result) { answer = result; });
        EXPECT_FALSE(answer) << "answered inside the call";
        services.DeliverCompleted();
        EXPECT_TRUE(answer);
        return answer.value_or(ServiceResult{});
    }
    // Pages count from 1, so the defaults ask for places 1 to 20. A refused load fails the test
    // inside the callback, which makes this helper fit only for rankings that are expected to
    // load.
    RankingPage Load(LocalGameServices& services, const std::string& board, TimeSpan span, int from = 1, int count = 20) {
        std::optional<RankingPage> page;
        services.LoadRanking({board, span, from, count}, [&](const ServiceResult& result, const RankingPage& loaded) {
            EXPECT_TRUE(result.success) << result.message;
            page = loaded;
        });
        services.DeliverCompleted();
        EXPECT_TRUE(page);
        return page.value_or(RankingPage{});
    }
    static std::vector<int> Scores(const RankingPage& page) {
        std::vector<int> scores;
        for (const auto& entry : page.entries) scores.push_back(entry.score);
        return scores;
    }

    blocks::testing::TempDir dir{"blocks-game-services-"};
    // Services that are already open follow clock.Set(), so a test can move time between two
    // reports without opening them again.
    ManualWallClock clock{At(kMonday + 2 * kDay + 10 * kHour)};  // Wednesday 10:00
};

TEST_F(LocalGameServicesTest, SignsInAtOnceWithAnIdKeptAcrossStarts) {
    auto services = Open();
    EXPECT_FALSE(services->IsAuthenticated());
    EXPECT_EQ(services->AvailabilityStatus(), 0);
    std::optional<ServiceResult> answer;
    services->Authenticate([&](const ServiceResult& result) { answer = result; });
    EXPECT_TRUE(services->IsAuthenticated());
    EXPECT_FALSE(answer) << "callbacks wait for DeliverCompleted";
    services->DeliverCompleted();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->success);
    EXPECT_EQ(answer->message, "Success");
    // Copied out because the services it comes from are destroyed before the second start compares
    // it.
    const std::string id = services->PlayerId();
    EXPECT_FALSE(id.empty());
    services.reset();

    auto again = OpenSignedIn();
    EXPECT_EQ(again->PlayerId(), id);
}

// Walks through the conditions in turn: not activated, activated but not signed in, signed in, and
// signed in with an empty board id. Report also proves that a refusal arrives through
// DeliverCompleted like any other answer.
TEST_F(LocalGameServicesTest, NotActivatedOrNotSignedInRefuses) {
    auto services = std::make_unique<LocalGameServices>(SqliteDatabase::Open(dir.Path(), clock), clock);
    std::optional<ServiceResult> signIn;
    services->Authenticate([&](const ServiceResult& result) { signIn = result; });
    services->DeliverCompleted();
    ASSERT_TRUE(signIn);
    EXPECT_FALSE(signIn->success);
    EXPECT_FALSE(services->IsAuthenticated());
    EXPECT_FALSE(Report(*services, 10, "board").success);

    services->Activate();
    EXPECT_FALSE(Report(*services, 10, "board").success);
    services->Authenticate(nullptr);
    EXPECT_TRUE(Report(*services, 10, "board").success);
    EXPECT_FALSE(Report(*services, 10, "").success) << "a mode without a leaderboard id stays cached";
}

// Every game kept here is this device's one player's: a ranking is that player's one row
// with the best game of the period, never a row per game.
TEST_F(LocalGameServicesTest, ARankingIsThePlayersOneRowWithTheBestGameOfThePeriod) {
    auto services = OpenSignedIn();
    struct Game {
        long long at;
        int score;
    };
    // Seen from Wednesday 10:00, Day starts at Wednesday 00:00 and finds 120, 80 and 120, so 120.
    // Yesterday finds only Tuesday's 500. Week starts at kMonday and finds 300 and 500 besides
    // Wednesday's games, so 500. The 900 was played on the Friday before and counts for All alone.
    // If Tuesday 23:59:59 slipped into Day, its best would wrongly be 500.
    const Game games[] = {
        {kMonday - 3 * kDay, 900},             // last week
        {kMonday, 300},                        // this Monday, 00:00
        {kMonday + 2 * kDay - 1, 500},         // Tuesday 23:59:59
        {kMonday + 2 * kDay, 120},             // Wednesday 00:00
        {kMonday + 2 * kDay + 9 * kHour, 80},  // Wednesday 09:00
        {kMonday + 2 * kDay + 9 * kHour, 120}, // the same best again
    };
    for (const Game& game : games) {
        // A score is dated by the clock at the moment it is reported, so the clock has to move
        // first.
        clock.Set(At(game.at));
        ASSERT_TRUE(Report(*services, game.score, "classic_board").success);
    }
    // Higher than any score on the tested board and played on the same Wednesday, so a query that
    // forgot to filter by board would show 5000 for Day, Week and All.
    ASSERT_TRUE(Report(*services, 5000, "other_board").success);
    clock.Set(At(kMonday + 2 * kDay + 10 * kHour));

    const std::pair<TimeSpan, int> bests[] = {
        {TimeSpan::Day, 120}, {TimeSpan::Yesterday, 500}, {TimeSpan::Week, 500}, {TimeSpan::All, 900}};
    for (auto [span, best] : bests) {
        const RankingPage page = Load(*services, "classic_board", span);
        // The name is empty because this player has never set one.
        const RankingEntry expected{services->PlayerId(), "", best, 1};
        EXPECT_EQ(page.entries, std::vector<RankingEntry>{expected}) << TimeSpanId(span);
        EXPECT_EQ(page.self, expected) << TimeSpanId(span);
        EXPECT_FALSE(page.more) << TimeSpanId(span);
        EXPECT_TRUE(Load(*services, "classic_board", span, 2, 20).entries.empty()) << "no one after the player";
        EXPECT_EQ(Load(*services, "classic_board", span, 2, 20).self, expected) << "the own row on any page";
        EXPECT_EQ(Load(*services, "classic_board", span, -5, 100000).entries.size(), 1u) << "out-of-range pages are clamped";
    }

    // This is Wednesday of the following week, which began at kMonday + 7 days. The latest game
    // lies at kMonday + 2 days and 9 hours, so the week holds no row and the player has no own
    // entry either.
    clock.Set(At(kMonday + 9 * kDay));  // the next week, nothing played yet
    RankingPage nextWeek = Load(*services, "classic_board", TimeSpan::Week);
    EXPECT_TRUE(nextWeek.entries.empty());
    EXPECT_FALSE(nextWeek.self);
    RankingPage unknown = Load(*services, "nothing_here", TimeSpan::All);
    EXPECT_TRUE(unknown.entries.empty());
    EXPECT_FALSE(unknown.self);
}

// Scores are kept in the layout earlier versions wrote: rows already on disk rank as before.
TEST_F(LocalGameServicesTest, ScoresStoredByEarlierVersionsStillRank) {
    {
        // The table is written with plain SQLite before the services first open the file, so they
        // have to accept a table they did not create. The handle is closed before they start.
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open((dir.Path() / SqliteDatabase::kFileName).c_str(), &handle), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE game_services_scores(id INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard TEXT NOT NULL, "
            "score INTEGER NOT NULL, time INTEGER NOT NULL);"
            "INSERT INTO game_services_scores(leaderboard, score, time) VALUES"
            "('b', 394, " + std::to_string(At(kMonday)) + "), ('b', 385, " + std::to_string(At(kMonday + kHour)) +
            "), ('b', 303, " + std::to_string(At(kMonday + 2 * kDay)) + ")";
        ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
    auto services = OpenSignedIn();
    EXPECT_EQ(Scores(Load(*services, "b", TimeSpan::All)), std::vector<int>{394});
    // Only the 303 is dated Wednesday 00:00 or later; 394 and 385 are from Monday.
    EXPECT_EQ(Scores(Load(*services, "b", TimeSpan::Day)), std::vector<int>{303});
    // The new 400 has to beat the old 394 of the same week, which shows that old and new rows are
    // ranked together.
    ASSERT_TRUE(Report(*services, 400, "b").success);
    EXPECT_EQ(Scores(Load(*services, "b", TimeSpan::Week)), std::vector<int>{400});
}

TEST_F(LocalGameServicesTest, NameIsCleanedKeptAndShownInRankings) {
    auto services = OpenSignedIn();
    ASSERT_TRUE(Report(*services, 10, "b").success);
    EXPECT_EQ(Load(*services, "b", TimeSpan::All).entries.front().userName, "");

    std::optional<ServiceResult> answer;
    // The line feed and the lone 0xff byte, which is not valid UTF-8, are dropped, leaving "Ann
    // Lee" with 7 characters. The 10,000 x's are cut so that the whole name has 20, hence the 13
    // x's expected below.
    services->UpdateName(std::string("Ann\n\xff Lee") + std::string(10'000, 'x'),
                         [&](const ServiceResult& result) { answer = result; });
    services->DeliverCompleted();
    ASSERT_TRUE(answer && answer->success);
    const std::string expected = "Ann Lee" + std::string(13, 'x');
    // The score was reported before the name was set, yet its row shows the new name: a ranking
    // uses the player's current name, not one saved with the game.
    EXPECT_EQ(Load(*services, "b", TimeSpan::All).entries.front().userName, expected);
    services.reset();

    // Open() configures with an empty name, so this also shows that an empty name at set-up does
    // not erase the stored one.
    auto again = OpenSignedIn();
    EXPECT_EQ(Load(*again, "b", TimeSpan::All).entries.front().userName, expected);
}

// The game hands over the name it keeps at every start, so a name chosen while the services
// could not be told (not signed in yet, then a restart) is the one shown.
TEST_F(LocalGameServicesTest, TheNameGivenAtSetUpIsShownWithoutAnUpdate) {
    {
        auto services = OpenSignedIn();
        services->UpdateName("Old Name", nullptr);
        ASSERT_TRUE(Report(*services, 10, "b").success);
    }
    // Built by hand because Open() would configure an empty name. The given name has to win over
    // the stored "Old Name", and it is cleaned the same way: the line feed vanishes without
    // leaving a space.
    auto services = std::make_unique<LocalGameServices>(SqliteDatabase::Open(dir.Path(), clock), clock);
    services->Configure({"New\nName", false});
    services->Activate();
    services->Authenticate(nullptr);
    EXPECT_EQ(Load(*services, "b", TimeSpan::All).entries.front().userName, "NewName");
}

TEST_F(LocalGameServicesTest, ScoresLiveInTheirOwnTableOfTheSettingsDatabase) {
    auto services = OpenSignedIn();
    ASSERT_TRUE(Report(*services, 42, "b").success);
    services.reset();

    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / SqliteDatabase::kFileName).c_str(), &handle), SQLITE_OK);
    // Gives -1 when the query cannot be prepared or yields no row, so a missing table is told
    // apart from a count of 0. Finalizing a null statement does nothing, so the failure path needs
    // no branch.
    auto count = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        int rows = -1;
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return rows;
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM game_services_scores WHERE leaderboard = 'b' AND score = 42"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'settings'"), 0);
    sqlite3_close(handle);
}

TEST_F(LocalGameServicesTest, CallbacksStartedFromACallbackWaitForTheNextDelivery) {
    auto services = OpenSignedIn();
    int delivered = 0;
    // The inner report is queued while a delivery is running. If DeliverCompleted ran until its
    // queue was empty, the first call would already count 2, and a callback that always reports
    // again would never let it return.
    services->ReportScore(1, "b", [&](const ServiceResult&) {
        ++delivered;
        services->ReportScore(2, "b", [&](const ServiceResult&) { ++delivered; });
    });
    services->DeliverCompleted();
    EXPECT_EQ(delivered, 1);
    services->DeliverCompleted();
    EXPECT_EQ(delivered, 2);
}

// Both times are Unix seconds; the test turns them into Ticks with At().
struct SpanCase {
    const char* name;
    long long now;
    TimeSpan span;
    long long start;
};

class SpanStartTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanStartTest, PeriodsStartAtMidnightAndOnMonday) {
    EXPECT_EQ(LocalGameServices::SpanStart(GetParam().span, At(GetParam().now)), At(GetParam().start));
}

// Each boundary is tried on both sides: the last second of Sunday, kMonday + 7 days - 1, still
// belongs to the week of kMonday, and one second later a new week starts. The epoch case has its
// Monday before time zero, at -259200 seconds, which catches a division that rounds toward zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpanStartTest,
    ::testing::Values(SpanCase{"DayAtMidnight", kMonday, TimeSpan::Day, kMonday},
                    SpanCase{"DayBeforeMidnight", kMonday - 1, TimeSpan::Day, kMonday - kDay},
                    SpanCase{"WeekOnMonday", kMonday + 5, TimeSpan::Week, kMonday},
                    SpanCase{"WeekOnSunday", kMonday + 7 * kDay - 1, TimeSpan::Week, kMonday},
                    SpanCase{"WeekNextMonday", kMonday + 7 * kDay, TimeSpan::Week, kMonday + 7 * kDay},
                    SpanCase{"WeekOfUnixEpochThursday", 0, TimeSpan::Week, -3 * kDay}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::platform
