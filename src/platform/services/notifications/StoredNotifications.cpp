/*
 * Stores reminders as JSON rows keyed by id and shows those whose time has come. Scheduling turns
 * a delay into an absolute due time and writes one row; DeliverDue() reads all rows back, offers
 * the due ones to a presenter and writes the remaining set in one commit.
 */
#include "platform/services/notifications/StoredNotifications.h"

#include <map>

#include "data/json/Json.h"
#include "log/Log.h"

namespace blocks::platform {

namespace {

StoredNotification Stored(int id, Ticks due, Ticks interval, const NotificationContent& content) {
    StoredNotification stored;
    stored.id = id;
    stored.due = due;
    stored.interval = interval;
    stored.title = content.title;
    stored.message = content.message;
    stored.largeIcon = content.largeIcon;
    stored.channel = content.channel;
    stored.sound = content.sound;
    for (const auto& action : content.actions) stored.actions.push_back({action.identifier, action.label});
    return stored;
}

std::map<std::string, std::string> Rows(const std::vector<StoredNotification>& notifications) {
    std::map<std::string, std::string> rows;
    for (auto notification : notifications) {
        // The id is the key, so scheduling an id again overwrites its earlier row.
        rows[std::to_string(notification.id)] = json::Dump(json::Write(notification));
    }
    return rows;
}

}  // namespace

StoredNotifications::StoredNotifications(std::shared_ptr<SqliteDatabase> database, const WallClock& clock)
    : _table(std::move(database), kTable), _clock(clock) {}

void StoredNotifications::Schedule(int id, Ticks delay, const NotificationContent& content) {
    Put(Stored(id, _clock.Now() + delay, 0, content));
}

void StoredNotifications::ScheduleRepeating(int id, Ticks firstDelay, Ticks interval, const NotificationContent& content) {
    Put(Stored(id, _clock.Now() + firstDelay, interval, content));
}

void StoredNotifications::Put(const StoredNotification& notification) {
    // Without the replace-all argument the commit leaves the other reminders in place.
    if (!_table.Commit(Rows({notification}))) log::Warn("Notification {} could not be scheduled", notification.id);
}

void StoredNotifications::ClearAll() {
    if (!_table.Clear()) log::Warn("Pending notifications could not be withdrawn");
}

std::vector<StoredNotification> StoredNotifications::Pending() {
    std::vector<StoredNotification> pending;
    for (const auto& [key, value] : _table.All()) {
        // Each row is parsed on its own, so a damaged one does not hide the rest.
        try {
            StoredNotification notification;
            json::Read(json::ParseUntrusted(value), notification);
            pending.push_back(std::move(notification));
        } catch (const std::exception& error) {
            log::Warn("Notification {} unreadable, skipped: {}", key, error.what());
        }
    }
    return pending;
}

int StoredNotifications::DeliverDue(NotificationPresenter& presenter) {
    // The time is read once, so all reminders of a run are measured against the same moment.
    const Ticks now = _clock.Now();
    std::vector<StoredNotification> kept;
    int shown = 0;
    for (auto& notification : Pending()) {
        // A reminder that could not be shown keeps its old due time and is tried again in the next
        // run.
        if (notification.due > now || !presenter.Show(notification)) {
            kept.push_back(std::move(notification));
            continue;
        }
        ++shown;
        // One-time reminders are dropped by not being kept. The test also guards the loop below,
        // which would never end with an interval of 0. Due 100 with interval 50 at time 230 moves
        // on to 250.
        if (notification.interval <= 0) continue;
        // A repeating reminder shows once per run, however many of its times were missed.
        while (notification.due <= now) notification.due += notification.interval;
        kept.push_back(std::move(notification));
    }
    // When nothing was shown the table is left untouched. If the commit fails, the old rows remain
    // and the same reminders show again next time.
    if (shown > 0 && !_table.Commit(Rows(kept), true)) log::Warn("Shown notifications could not be marked");
    return shown;
}

}  // namespace blocks::platform
