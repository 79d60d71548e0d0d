// The desktop's reminders table: what `blocks notify` shows, keeps and moves on.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/services/notifications/StoredNotifications.h"
#include "platform/storage/SqliteDatabase.h"

namespace blocks::platform {
namespace {

// Runs the reminders table on a SQLite database in a temporary folder, with a manual clock and a
// presenter that records what it is given. Scheduling takes a delay from the clock's present time
// and stores the due time that results. After the clock has moved, DeliverDue shows what has come
// due, and DueTimes opens the database afresh to read what is stored.
constexpr Ticks kHour = 3'600 * kTicksPerSecond;

class RecordingPresenter final : public NotificationPresenter {
public:
    // When false, Show records nothing and reports failure, and the reminder has to stay pending.
    bool available = true;
    std::vector<int> shown;
    bool Show(const StoredNotification& notification) override {
        if (available) shown.push_back(notification.id);
        return available;
    }
    std::optional<std::string> WaitForAction(int) override { return std::nullopt; }
};

class StoredNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("blocks_reminders_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        database = SqliteDatabase::Open(folder, clock);
        reminders = std::make_unique<StoredNotifications>(database, clock);
        content.title = "Blocks";
        content.actions.push_back({"daily_reminder", "Blocks", true});
    }
    void TearDown() override {
        // The table and then the database are let go before the folder that holds their file is
        // removed.
        reminders.reset();
        database.reset();
        std::filesystem::remove_all(folder);
    }
    std::map<int, Ticks> DueTimes() {
        std::map<int, Ticks> due;
        for (const auto& notification : StoredNotifications(SqliteDatabase::Open(folder, clock), clock).Pending()) {
            due[notification.id] = notification.due;
        }
        return due;
    }

    std::filesystem::path folder;
    // Declared before the database and the table, which are both given it, so it is destroyed
    // after them.
    ManualWallClock clock{kUnixEpochTicks + 1000 * 24 * kHour};
    std::shared_ptr<SqliteDatabase> database;
    std::unique_ptr<StoredNotifications> reminders;
    NotificationContent content;
    RecordingPresenter presenter;
};

TEST_F(StoredNotificationsTest, ShowsWhatIsDueRemovesItAndMovesRepeatsOn) {
    const Ticks start = clock.Now();
    reminders->Schedule(1, 24 * kHour, content);
    reminders->Schedule(3, 72 * kHour, content);
    reminders->ScheduleRepeating(7, 2 * kHour, 24 * kHour, content);

    // At 30 hours number 1 (due at 24) is shown and removed, and number 3 (72) stays. Number 7 was
    // due at 2 and again at 26, yet is shown once and moves to the next time ahead: 2 + 24 + 24 =
    // 50.
    clock.AdvanceSeconds(30 * 3600.0);
    EXPECT_EQ(reminders->DeliverDue(presenter), 2);
    EXPECT_EQ(presenter.shown, (std::vector<int>{1, 7}));
    EXPECT_EQ(DueTimes(), (std::map<int, Ticks>{{3, start + 72 * kHour}, {7, start + 50 * kHour}}));
    EXPECT_EQ(reminders->Pending().front().actions.front().identifier, "daily_reminder");
}

TEST_F(StoredNotificationsTest, WithoutANotificationServiceEverythingStaysPending) {
    reminders->Schedule(1, kHour, content);
    clock.AdvanceSeconds(2 * 3600.0);
    presenter.available = false;
    EXPECT_EQ(reminders->DeliverDue(presenter), 0);
    EXPECT_EQ(DueTimes().size(), 1u);
}

TEST_F(StoredNotificationsTest, ASecondScheduleWithTheSameIdReplacesAndClearAllWithdrawsAll) {
    reminders->Schedule(1, kHour, content);
    reminders->Schedule(1, 5 * kHour, content);
    // One entry is left, with the second delay; the due time of one hour is gone.
    EXPECT_EQ(DueTimes(), (std::map<int, Ticks>{{1, clock.Now() + 5 * kHour}}));
    reminders->ClearAll();
    EXPECT_TRUE(DueTimes().empty());
}

}  // namespace
}  // namespace blocks::platform
