#pragma once
// The local-notification plugin: reminders scheduled with a delay, shown by the system even
// when the game is not running, all withdrawn at once. A notification's action brings the
// game to the foreground and is handed to the action handler on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/time/WallClock.h"

namespace blocks::platform {

struct NotificationAction {
    std::string identifier;
    std::string label;
    bool foreground = true;  // opens the game
};

struct NotificationContent {
    std::string title;
    std::string message;
    Color background = Color::Hex(0x0000FF, 0);
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string largeIcon = "app_icon";
    std::string soundName;  // empty: the system's default sound
    std::string channel = "default";
    std::vector<NotificationAction> actions;
};

class LocalNotifications {
public:
    using ActionHandler = std::function<void(const std::string& identifier)>;

    virtual ~LocalNotifications() = default;
    // Replaces any pending notification with the same id.
    virtual void Schedule(int id, Ticks delay, const NotificationContent& content) = 0;
    virtual void ScheduleRepeating(int id, Ticks firstDelay, Ticks interval, const NotificationContent& content) = 0;
    virtual void ClearAll() = 0;
    // False where nothing can show a reminder while the game is closed (a browser): the game
    // then offers no reminders switch.
    virtual bool ShowsReminders() const { return true; }

    void SetActionHandler(ActionHandler handler) { _onAction = std::move(handler); }
    // The game was opened from a notification's action.
    void DeliverAction(const std::string& identifier) {
        if (_onAction) _onAction(identifier);
    }

private:
    ActionHandler _onAction;
};

}  // namespace blocks::platform
