/*
 * Schedules one reminder per entry in days when the app pauses, and withdraws them on start and on
 * resume. OnInject must come first, since the later steps use the services found there; a missing
 * service turns its step into a no-op. startTime is reset at start and at each resume, and
 * RegisterByDay counts from it, not from the moment of leaving.
 */
#include "retention/LocalNotificationSystem.h"

#include "analytics/Analytics.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "data/records/NotificationRecords.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "platform/services/notifications/LocalNotifications.h"

namespace blocks::retention {

namespace {

constexpr platform::Ticks kTicksPerDay = platform::kTicksPerSecond * 86'400;

platform::Ticks Now() { return data::Data::Clock().Now(); }

const data::MasterLocalNotification* FirstRecord() {
    const auto& records = data::Data::Alls<data::MasterLocalNotification>();
    return records.empty() ? nullptr : &records.front();
}

}  // namespace

void LocalNotificationSystem::OnInject(const platform::Container& container) {
    _analytics = container.Find<analytics::Analytics>();
    _app = container.Find<platform::AppServices>();
    _notifications = container.Find<platform::LocalNotifications>();
    if (_notifications) {
        // The handler holds a Ref and looks the system up at call time, so an action reported
        // after this object is gone does nothing.
        _notifications->SetActionHandler([self = platform::Ref<LocalNotificationSystem>(this)](const std::string& id) {
            if (auto* system = self.Get()) system->OnAction(id);
        });
    }
}

void LocalNotificationSystem::OnStart() {
    ClearAlls();
    startTime = Now();
    if (_app) _app->AddPauseListener([this](bool paused) { OnPause(paused); }, AliveFlag());
}

void LocalNotificationSystem::OnPause(bool paused) {
    if (!paused) {
        startTime = Now();
        ClearAlls();
        return;
    }
    // The switch counts only at the moment of leaving.
    const auto* blocks = data::Data::Get<data::UserBlocks>();
    if (blocks && blocks->notificationEnable) RegisAlls();
}

void LocalNotificationSystem::ClearAlls() {
    if (_notifications) _notifications->ClearAll();
}

void LocalNotificationSystem::RegisAlls() {
    const auto* record = FirstRecord();
    if (!record) return;
    for (int day : days) RegisterByDay(day, *record);
}

void LocalNotificationSystem::RegisterByDay(int day, const data::MasterLocalNotification& localNotification) {
    if (!_notifications) return;
    // Time already spent in the game is taken off: opened at hour 0 and left at hour 2, day 1
    // gives 24 - 2 = 22 hours. The day doubles as the notification id.
    const platform::Ticks delay = startTime + day * kTicksPerDay - Now();
    _notifications->Schedule(day, delay, ContentOf(localNotification));
}

void LocalNotificationSystem::Regis(int id, const data::MasterLocalNotification& localNotification) {
    if (!_notifications) return;
    const platform::Ticks now = Now();
    const platform::Ticks tomorrow = now + kTicksPerDay;
    // Dropping the remainder takes tomorrow back to the start of its day in clock ticks, then the
    // record's own offset is added. At 06:00 with an offset of 9 hours, the first showing is 09:00
    // tomorrow, a delay of 27 hours.
    const platform::Ticks firstShowing = tomorrow - tomorrow % kTicksPerDay + localNotification.TimeNotification();
    _notifications->ScheduleRepeating(id, firstShowing - now, localNotification.TimeRepeat(),
                                      ContentOf(localNotification));
}

void LocalNotificationSystem::OnAction(const std::string& identifier) {
    if (_analytics) _analytics->LogEvent("open_local_notification", {{"value", identifier}});
}

platform::NotificationContent LocalNotificationSystem::ContentOf(const data::MasterLocalNotification& record) const {
    platform::NotificationContent content;
    content.title = record.title;
    content.message = record.content;
    content.actions.push_back({record.Id(), record.title, true});
    return content;
}

}  // namespace blocks::retention
