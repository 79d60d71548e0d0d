// The statistics record: what a finished game adds, the run of days, and that a record that
// cannot be right starts empty on its own while everything else stored stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/records/BlocksRecords.h"
#include "data/records/StatisticsRecords.h"

namespace blocks::data {
namespace {

using Mode = UserStatistics::ModeStatistics;

// Feeds made-up games into the statistics record and checks it both in memory and as the JSON in
// the store. Noon and Tally build the inputs, so no result depends on the real clock or on a
// played board. The damage tests go the other way round: they write raw text under a record's key
// and load the user data from it, to see what is kept and what is dropped.
constexpr platform::Ticks kDay = platform::kTicksPerSecond * 86'400;
// Noon of a day, so an hour either way stays on it.
platform::Ticks Noon(int day) { return platform::kUnixEpochTicks + day * kDay + kDay / 2; }

// Sets just the two values that the statistics tests look at and leaves the rest of the tally at
// its defaults.
puzzle::GameTally Tally(int lines, int longestStreak) {
    puzzle::GameTally tally;
    tally.linesCleared = lines;
    tally.longestStreak = longestStreak;
    return tally;
}

class StatisticsRecordTest : public testing::RegistryTest {};

TEST_F(StatisticsRecordTest, AGameAddsItsScoreLinesAndStreakToItsModeAndIsSavedAtOnce) {
    auto& statistics = *Data::Get<UserStatistics>();
    statistics.RecordGame("classic", 120, Tally(7, 3), Noon(10));
    statistics.RecordGame("classic", 80, Tally(2, 1), Noon(10));
    statistics.RecordGame("border", 300, Tally(4, 2), Noon(10));

    const Mode classic = statistics.Of("classic");
    EXPECT_EQ(classic.gamesPlayed, 2);
    // Lines add up over the games, 7 + 2 = 9, while the streak keeps the larger of 3 and 1. The
    // average is (120 + 80) / 2 = 100.
    EXPECT_EQ(classic.totalLines, 9);
    EXPECT_EQ(classic.longestStreak, 3);
    EXPECT_DOUBLE_EQ(classic.AverageRecent(), 100);
    EXPECT_EQ(statistics.Of("border").gamesPlayed, 1);
    EXPECT_EQ(statistics.Of("limit").gamesPlayed, 0) << "a mode never played reads as empty";

    // Nothing between the last RecordGame and this read asks for a save, so the text can only be
    // current if recording a game stores it.
    const auto stored = json::To<UserStatistics>(store.Read("Blocks_UserStatistics"));
    EXPECT_EQ(stored.version, UserStatistics::kSchema);
    // The scores are kept in the order played, oldest first.
    EXPECT_EQ(stored.Of("classic").recentScores, (std::vector<int>{120, 80}));
}

TEST_F(StatisticsRecordTest, TheAverageIsOfTheLastTwentyGames) {
    auto& statistics = *Data::Get<UserStatistics>();
    // The scores run from 10 to 250. Keeping twenty drops the first five, so the oldest left is 60
    // and the mean is (60 + 250) / 2 = 155, while gamesPlayed still counts all 25.
    for (int game = 1; game <= 25; ++game) statistics.RecordGame("classic", game * 10, Tally(0, 0), Noon(3));
    const Mode classic = statistics.Of("classic");
    EXPECT_EQ(classic.gamesPlayed, 25);
    ASSERT_EQ(classic.recentScores.size(), 20u);
    EXPECT_EQ(classic.recentScores.front(), 60);
    EXPECT_DOUBLE_EQ(classic.AverageRecent(), 155);  // games 6 to 25
}

struct DaysCase {
    const char* name;
    // In the order played, which need not be ascending: a clock set back gives an earlier day
    // after a later one.
    std::vector<int> days;  // the day of each game
    int today;
    int expected;
};

class DaysInARow : public StatisticsRecordTest, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(DaysInARow, CountTheRunOfDaysUpToTodayOrYesterday) {
    auto& statistics = *Data::Get<UserStatistics>();
    for (int day : GetParam().days) statistics.RecordGame("classic", 10, Tally(0, 0), Noon(day));
    // Today is passed in as a day number made by the same DayOf, so the run can be asked for on a
    // later day without recording another game.
    EXPECT_EQ(statistics.Of("classic").DaysInRowOn(UserStatistics::DayOf(Noon(GetParam().today))), GetParam().expected);
}

// In {3, 4, 4, 5} the second game on day 4 adds nothing, which leaves 3. The run {3, 4, 5} still
// counts 3 on day 6, since day 7 is the first on which a whole day was missed. In {1, 2, 4, 5} the
// gap at day 3 starts the count again at day 4, giving 2, and going back from day 6 to day 2
// starts it at 1.
INSTANTIATE_TEST_SUITE_P(StatisticsRecordTest, DaysInARow,
                         ::testing::Values(DaysCase{"None", {}, 5, 0}, DaysCase{"OneGameToday", {5}, 5, 1},
                                           DaysCase{"ManyGamesOneDay", {5, 5, 5}, 5, 1},
                                           DaysCase{"ThreeDays", {3, 4, 4, 5}, 5, 3},
                                           DaysCase{"StillAliveTheNextDay", {3, 4, 5}, 6, 3},
                                           DaysCase{"BrokenByAMissedDay", {3, 4, 5}, 7, 0},
                                           DaysCase{"StartsAgainAfterAGap", {1, 2, 4, 5}, 5, 2},
                                           DaysCase{"ClockSetBack", {5, 6, 2}, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StoredCase {
    const char* name;
    std::string statistics;
};

class DamagedStatistics : public StatisticsRecordTest, public ::testing::WithParamInterface<StoredCase> {};

// Next to them, best scores and a saved game that must come through untouched.
void StoreScoresAndASavedGame() {
    auto& blocks = *Data::Get<UserBlocks>();
    blocks.SetHightScore("classic", 450);
    blocks.totalScore = 900;
    // The saved game has to be well formed, with a set-up board and three filled slots, because a
    // damaged one is dropped on loading and would hide what this test is after.
    puzzle::LattisGame::RawData saved;
    saved.modeId = "classic";
    saved.score = 40;
    saved.board.SetupBoard(puzzle::Shape::FULL);
    saved.board.values.Set(0, 7, 1);
    for (int slot = 0; slot < 3; ++slot) saved.nextGeometrics.push_back(puzzle::NextGeometric{});
    for (auto& slot : saved.nextGeometrics) slot.values = puzzle::Grid{{1}};
    blocks.BackupGame(saved);
}

TEST_P(DamagedStatistics, StartEmptyAndLeaveEverythingElseAsStored) {
    StoreScoresAndASavedGame();
    // Written straight to the store after the good records were saved. Clearing, initialising and
    // loading then stand in for a new start of the game, so the checks see what was read from the
    // store.
    store.Write("Blocks_UserStatistics", GetParam().statistics);
    Data::Clear();
    Data::Init();
    Data::LoadUser();

    // The whole record gives way, not just the mode entry with the bad value.
    EXPECT_TRUE(Data::Get<UserStatistics>()->modes.empty());
    auto& blocks = *Data::Get<UserBlocks>();
    EXPECT_EQ(blocks.HightScore("classic"), 450);
    EXPECT_EQ(blocks.totalScore, 900);
    EXPECT_TRUE(blocks.backupGame.has_value());

    Data::Get<UserStatistics>()->RecordGame("classic", 50, Tally(1, 1), Noon(2));
    // Several cases store a count of 4, so a result of 1 shows that nothing of the old count was
    // carried over.
    EXPECT_EQ(json::To<UserStatistics>(store.Read("Blocks_UserStatistics")).Of("classic").gamesPlayed, 1)
        << "and count again from the next game";
}

// The first two cases fail as text or type. The next two are valid JSON with impossible numbers: a
// negative count, and two recent scores from one game. The last two have plausible counts, but
// their version is absent or 99.
INSTANTIATE_TEST_SUITE_P(
    StatisticsRecordTest, DamagedStatistics,
    ::testing::Values(StoredCase{"NotJson", "{\"version\":1,\"modes\":[{"},
                      StoredCase{"WrongType", R"({"version":1,"modes":[{"modeId":"classic","gamesPlayed":"many"}]})"},
                      StoredCase{"NegativeCount", R"({"version":1,"modes":[{"modeId":"classic","gamesPlayed":-4}]})"},
                      StoredCase{"MoreRecentGamesThanPlayed",
                                 R"({"version":1,"modes":[{"modeId":"classic","gamesPlayed":1,"recentScores":[5,6]}]})"},
                      StoredCase{"FromBeforeTheSchema", R"({"modes":[{"modeId":"classic","gamesPlayed":4}]})"},
                      StoredCase{"OfAnotherSchema", R"({"version":99,"modes":[{"modeId":"classic","gamesPlayed":4}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatisticsRecordTest, ADamagedSavedGameTakesNoStatisticsAlong) {
    // The board is a number where an object belongs. The statistics beside it are consistent,
    // three scores for three games, so they have to load unchanged.
    store.Write("Blocks_UserBlocks", R"({"Records":[],"backupGame":{"modeId":"classic","board":7}})");
    store.Write("Blocks_UserStatistics",
                R"({"version":1,"modes":[{"modeId":"classic","gamesPlayed":3,"recentScores":[1,2,3],"totalLines":9}]})");
    Data::LoadUser();
    EXPECT_FALSE(Data::Get<UserBlocks>()->backupGame.has_value());
    EXPECT_EQ(Data::Get<UserStatistics>()->Of("classic").gamesPlayed, 3);
    EXPECT_EQ(Data::Get<UserStatistics>()->Of("classic").totalLines, 9);
}

}  // namespace
}  // namespace blocks::data
