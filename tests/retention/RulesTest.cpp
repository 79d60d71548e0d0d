// The rules of the retention prompts on the shipped master data: when the enjoying question
// is due, which versions are newer, how reminder times read.
#include <gtest/gtest.h>

#include "../boot/RegistryFixture.h"
#include "data/records/NotificationRecords.h"
#include "data/records/RateMeRecords.h"
#include "platform/time/WallClock.h"
#include "retention/UpdateAppSubSystem.h"

namespace blocks::retention {
namespace {

using data::UserAction;
using data::UserEnjoying;
using platform::kTicksPerSecond;
using platform::Ticks;

// Checks the retention rules without a running game: cutting a version to its first two numbers,
// deciding whether the enjoying question is due, comparing versions and reading reminder times.
// The question depends on records in the shared data registry and on the current time, so its test
// fills in the threshold, the waiting days and the last answer, and installs a fixed clock before
// asking. The other tests work on plain values.
constexpr Ticks kDay = 86'400 * kTicksPerSecond;
// Which day this is does not matter, since the cases say only how long before it the answer was
// given.
constexpr Ticks kNow = platform::kUnixEpochTicks + 20'000 * kDay;

TEST(SplitVersionTest, KeepsMajorAndMinor) {
    EXPECT_EQ(data::UserRateMe::SplitVersion("2.3.1"), "2.3");
    EXPECT_EQ(data::UserRateMe::SplitVersion("2.3"), "2.3");
    // Without a dot there is no second number and the result is empty, so "7" and "" count as the
    // same version. The last case of EnjoyingDueTest rests on this.
    EXPECT_EQ(data::UserRateMe::SplitVersion("7"), "");
    EXPECT_EQ(data::UserRateMe::SplitVersion(""), "");
}

struct EnjoyingCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and has
    // to be unique among the cases.
    const char* name;
    std::string lastVersion;
    UserEnjoying enjoying;
    UserAction action;
    Ticks answeredAgo;
    std::string appVersion;
    int score;
    bool due;
};

class EnjoyingDueTest : public boot::testing::RegistryTest, public ::testing::WithParamInterface<EnjoyingCase> {};

TEST_P(EnjoyingDueTest, FollowsVersionAnswerAndDays) {
    const EnjoyingCase& c = GetParam();
    platform::ManualWallClock clock(kNow);
    data::Data::UseClock(&clock);
    // Set here so that the cases do not depend on the shipped values: 100 points reach the
    // threshold and 99 do not.
    data::Data::Get<data::MasterRateMe>()->score = 100;
    data::Data::Get<data::MasterRateMe>()->nextDay = 1;
    auto& user = *data::Data::Get<data::UserRateMe>();
    user.LastVersion = c.lastVersion;
    user.UserEnjoying = c.enjoying;
    user.UserAction = c.action;
    user.LastAppear = kNow - c.answeredAgo;
    EXPECT_EQ(data::UserRateMe::IsNeedShowEnjoying(c.score, c.appVersion), c.due);
    // The clock is a local, so the registry must let go of it before it is destroyed. The check
    // above is an EXPECT, so this line runs after a failure too.
    data::Data::UseClock(nullptr);
}

// After a no in 2.3.0, version 2.3.4 still counts as the same and stays quiet after nine days,
// while 2.4.0 asks again at once. Later depends on the wait alone: exactly one day is enough even
// with 0 points, and one second less is too little even with 900.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnjoyingDueTest,
    ::testing::Values(
        EnjoyingCase{"FirstQuestionAtTheThreshold", "", UserEnjoying::None, UserAction::None, 0, "2.3.0", 100, true},
        EnjoyingCase{"FirstQuestionBelowTheThreshold", "", UserEnjoying::None, UserAction::None, 0, "2.3.0", 99, false},
        EnjoyingCase{"NoInThisMinorVersion", "2.3.0", UserEnjoying::NotSoGreate, UserAction::None, 9 * kDay, "2.3.4",
                     500, false},
        EnjoyingCase{"NoThenANewMinorVersion", "2.3.0", UserEnjoying::NotSoGreate, UserAction::None, 0, "2.4.0", 100,
                     true},
        EnjoyingCase{"LaterOnceADayHasPassedWhateverTheScore", "2.3.0", UserEnjoying::Greate, UserAction::Later, kDay,
                     "2.3.0", 0, true},
        EnjoyingCase{"LaterWithinTheDay", "2.3.0", UserEnjoying::Greate, UserAction::Later, kDay - kTicksPerSecond,
                     "2.3.0", 900, false},
        EnjoyingCase{"RatedInThisVersion", "2.3.0", UserEnjoying::Greate, UserAction::Rate, 30 * kDay, "2.3.9", 900,
                     false},
        EnjoyingCase{"VersionsWithoutADotCountAsTheSame", "", UserEnjoying::Greate, UserAction::Later, 2 * kDay, "7", 0,
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionTest, ComparesTwoToFourNumbersFromTheLeft) {
    struct Case {
        const char* latest;
        const char* running;
        bool newer;
    };
    // Numbers are compared as numbers, so 2.3.1 is older than 2.10 because 3 is less than 10. When
    // one version runs out first, the longer one is newer: 2.4.0 is newer than 2.4, but not the
    // other way round.
    const Case cases[] = {{"2.3.1", "2.3.1", false}, {"2.4.0", "2.3.1", true}, {"2.4.0", "2.4", true},
                          {"2.4", "2.4.0", false},   {"10.0", "9.9.9.9", true}, {"2.3.1", "2.10", false}};
    for (const Case& c : cases) {
        auto latest = ParseVersion(c.latest);
        auto running = ParseVersion(c.running);
        ASSERT_TRUE(latest && running) << c.latest << " " << c.running;
        EXPECT_EQ(IsGreaterVersion(*latest, *running), c.newer) << c.latest << " against " << c.running;
    }
    // Rejected are too few or too many numbers, an empty or negative part, other characters, and a
    // number too large for 64 bits.
    for (const char* bad : {"", "7", "1.2.3.4.5", "1..2", "1.-2", "1.2a", "v1.2", "1.2.", "99999999999999999999.1"}) {
        EXPECT_FALSE(ParseVersion(bad)) << bad;
    }
}

TEST(ReminderTimeTest, ReadsHoursAndMinutesWithEitherSeparator) {
    struct Case {
        const char* text;
        bool reads;
        int hours;
        int minutes;
    };
    const Case cases[] = {{"6h30", true, 6, 30}, {"6:30", true, 6, 30}, {"24:00", true, 24, 0},
                          {"0630", false, 0, 0}, {"h30", false, 0, 0},  {"6h", false, 0, 0}, {"6:3x", false, 0, 0}};
    for (const Case& c : cases) {
        // Starting from -1 shows that a failed read sets both values to 0 and does not leave them
        // untouched.
        int hours = -1;
        int minutes = -1;
        EXPECT_EQ(data::MasterLocalNotification::Time(c.text, hours, minutes), c.reads) << c.text;
        EXPECT_EQ(hours, c.hours) << c.text;
        EXPECT_EQ(minutes, c.minutes) << c.text;
    }
    data::MasterLocalNotification record;
    // 24 hours give exactly one day in ticks; text that cannot be read as a time gives 0.
    record.timeRepeat = "24:00";
    EXPECT_EQ(record.TimeRepeat(), kDay);
    record.timeRepeat = "daily";
    EXPECT_EQ(record.TimeRepeat(), 0);
}

}  // namespace
}  // namespace blocks::retention
