#pragma once
// Reminders while the game is in the background: scheduled when it leaves the foreground (if
// the player has them on), anchored to when the game was last opened, and all withdrawn when
// it comes back, so a player who keeps playing never sees one.
#include <string>
#include <vector>

#include "base/BaseSubSystem.h"
#include "platform/time/WallClock.h"

namespace blocks::analytics {
class Analytics;
}
namespace blocks::data {
struct MasterLocalNotification;
}
namespace blocks::platform {
class AppServices;
class LocalNotifications;
struct NotificationContent;
}  // namespace blocks::platform

namespace blocks::retention {

class LocalNotificationSystem : public base::BaseSubSystem {
public:
    std::vector<int> days{1, 3, 5, 8};

    void OnInject(const platform::Container& container) override;

    void ClearAlls();
    void RegisAlls();
    void RegisterByDay(int day, const data::MasterLocalNotification& localNotification);
    void Regis(int id, const data::MasterLocalNotification& localNotification);
    void OnAction(const std::string& identifier);

    platform::Ticks StartTime() const { return startTime; }

protected:
    void OnStart() override;

private:
    void OnPause(bool paused);
    platform::NotificationContent ContentOf(const data::MasterLocalNotification& record) const;

    platform::Ticks startTime = 0;
    analytics::Analytics* _analytics = nullptr;
    platform::AppServices* _app = nullptr;
    platform::LocalNotifications* _notifications = nullptr;
};

}  // namespace blocks::retention
