#pragma once
// The desktop's notification plugin: scheduled reminders wait in a table of their own in the
// settings database until `blocks notify` (run by a timer) shows the ones that are due.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/json/Records.h"
#include "platform/services/notifications/LocalNotifications.h"
#include "platform/storage/SqliteKeyValueTable.h"

namespace blocks::platform {

struct StoredNotificationAction {
    std::string identifier;
    std::string label;
    BLOCKS_JSON_FIELDS(identifier, label)
};

// One pending reminder as it is kept in the table.
struct StoredNotification {
    int id = 0;
    std::int64_t due = 0;       // local ticks
    std::int64_t interval = 0;  // ticks between showings; 0 shows it once
    std::string title;
    std::string message;
    std::string largeIcon;
    std::string channel;
    bool sound = true;
    std::vector<StoredNotificationAction> actions;
    BLOCKS_JSON_FIELDS(id, due, interval, title, message, largeIcon, channel, sound, actions)
};

// Shows notifications through the desktop's notification service.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    // False when nothing could show it (no service); the reminder then stays pending.
    virtual bool Show(const StoredNotification& notification) = 0;
    // The identifier of the action the player picked on a shown notification within `seconds`.
    virtual std::optional<std::string> WaitForAction(int seconds) = 0;
};

// Whether this platform can show a stored reminder when it is due.
bool SystemShowsReminders();

class StoredNotifications final : public LocalNotifications {
public:
    static constexpr const char* kTable = "notifications";

    StoredNotifications(std::shared_ptr<SqliteDatabase> database, const WallClock& clock);
    bool ShowsReminders() const override { return SystemShowsReminders(); }

    void Schedule(int id, Ticks delay, const NotificationContent& content) override;
    void ScheduleRepeating(int id, Ticks firstDelay, Ticks interval, const NotificationContent& content) override;
    void ClearAll() override;

    // Every pending reminder, by id; unreadable rows are logged and left out.
    std::vector<StoredNotification> Pending();
    // Shows the reminders that are due; shown ones are removed, repeating ones move on to
    // their next time. Returns how many were shown.
    int DeliverDue(NotificationPresenter& presenter);

private:
    void Put(const StoredNotification& notification);

    SqliteKeyValueTable _table;
    const WallClock& _clock;
};

}  // namespace blocks::platform
