// The real binary and the desktop's reminders: `blocks notify` with no notification service
// keeps what is due and succeeds; a game opened from a reminder's action logs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/notifications/StoredNotifications.h"
#include "platform/storage/SqliteDatabase.h"

namespace {

namespace fs = std::filesystem;
using blocks::platform::ManualWallClock;
using blocks::platform::SqliteDatabase;
using blocks::platform::StoredNotifications;

class NotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("blocks_notify_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // No session bus and no display: no notification service can be reached.
    int RunBlocks(const std::string& arguments) {
        std::string command = std::string("env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY '") +
                              BLOCKS_BINARY + "' " + arguments + " --data-dir '" + folder.string() + "' > '" +
                              (folder / "out.log").string() + "' 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::size_t Pending() {
        ManualWallClock clock;
        return StoredNotifications(SqliteDatabase::Open(folder, clock), clock).Pending().size();
    }

    fs::path folder;
};

TEST_F(NotifyTest, WithoutANotificationServiceTheDueReminderStaysAndNothingFails) {
    {
        ManualWallClock clock;  // the start of the epoch: long due by now
        StoredNotifications reminders(SqliteDatabase::Open(folder, clock), clock);
        blocks::platform::NotificationContent content;
        content.title = "Blocks";
        content.message = "Your board is waiting!";
        reminders.Schedule(1, 0, content);
    }
    EXPECT_EQ(RunBlocks("notify --wait 0"), 0);
    EXPECT_EQ(Pending(), 1u);
}

TEST_F(NotifyTest, AGameOpenedFromAReminderLogsItsId) {
    ASSERT_EQ(RunBlocks("--headless --frames 30 --notification-action daily_reminder"), 0);
    std::ifstream events(folder / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"open_local_notification\""), std::string::npos) << all;
    EXPECT_NE(all.find("daily_reminder"), std::string::npos);
}

}  // namespace
