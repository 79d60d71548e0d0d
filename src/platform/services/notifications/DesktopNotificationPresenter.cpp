/*
 * Turns stored reminders into libnotify notifications and reports which action the player picks.
 * Show sends one and keeps its object; WaitForAction then runs a GLib main loop, in which the
 * library calls back with the pick. The callback and the waiting method share the loop pointer and
 * the picked identifier.
 */
#include "platform/services/notifications/DesktopNotificationPresenter.h"

#include <libnotify/notify.h>

#include <filesystem>
#include <vector>

#include "log/Log.h"
#include "platform/services/notifications/ReminderIcon.h"

namespace blocks::platform {

namespace {

class DesktopNotificationPresenter final : public NotificationPresenter {
public:
    DesktopNotificationPresenter() : _ready(notify_init("Blocks")), _icon(ReminderIcon(BinaryFolder())) {
        if (!_ready) log::Info("No desktop notification service: reminders stay pending");
    }

    // The notification objects are released before libnotify is shut down.
    ~DesktopNotificationPresenter() override {
        for (NotifyNotification* shown : _shown) g_object_unref(G_OBJECT(shown));
        if (_ready) notify_uninit();
    }

    // Returns true once the service has accepted the notification, not when the player has seen
    // it.
    bool Show(const StoredNotification& notification) override {
        if (!_ready) return false;
        NotifyNotification* shown = notify_notification_new(notification.title.c_str(), notification.message.c_str(),
                                                             _icon.c_str());
        notify_notification_set_category(shown, "reminder");
        notify_notification_set_hint_string(shown, "desktop-entry", kDesktopEntry);
        for (const auto& action : notification.actions) {
            // Libnotify gets a bare pointer to this presenter, so the presenter must stay at its
            // address while its notifications can call back. The null last argument means there is
            // nothing to free for it.
            notify_notification_add_action(shown, action.identifier.c_str(), action.label.c_str(), &OnAction, this,
                                           nullptr);
        }
        GError* error = nullptr;
        if (!notify_notification_show(shown, &error)) {
            log::Info("Notification {} not shown: {}", notification.id, error ? error->message : "unknown error");
            if (error) g_error_free(error);
            // A notification that failed to show is not kept in `_shown`, so its reference is
            // dropped here.
            g_object_unref(G_OBJECT(shown));
            return false;
        }
        // The object must stay alive after showing: a pick is reported through it, and releasing
        // it would lose the callback.
        _shown.push_back(shown);
        return true;
    }

    std::optional<std::string> WaitForAction(int seconds) override {
        // With nothing shown no pick can come. The check on `seconds` also keeps a negative number
        // from becoming a huge unsigned wait.
        if (_shown.empty() || seconds <= 0) return std::nullopt;
        _loop = g_main_loop_new(nullptr, FALSE);
        guint timeout = g_timeout_add_seconds(static_cast<guint>(seconds), &OnTimeout, _loop);
        // Blocks until OnAction or OnTimeout quits the loop; the D-Bus signal that carries a pick
        // is dispatched in here.
        g_main_loop_run(_loop);
        g_source_remove(timeout);
        g_main_loop_unref(_loop);
        _loop = nullptr;
        return _picked;
    }

private:
    static std::filesystem::path BinaryFolder() {
        std::error_code error;
        // The `error` overload gives an empty path when the link cannot be read, instead of
        // throwing.
        return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    }

    static void OnAction(NotifyNotification*, char* action, gpointer self) {
        auto* presenter = static_cast<DesktopNotificationPresenter*>(self);
        presenter->_picked = action ? std::string(action) : std::string();
        if (presenter->_loop) g_main_loop_quit(presenter->_loop);
    }

    static gboolean OnTimeout(gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }

    bool _ready;
    std::string _icon;
    std::vector<NotifyNotification*> _shown;
    // Set while WaitForAction runs and null otherwise, which OnAction checks before quitting it.
    GMainLoop* _loop = nullptr;
    std::optional<std::string> _picked;
};

}  // namespace

std::unique_ptr<NotificationPresenter> MakeDesktopNotificationPresenter() {
    return std::make_unique<DesktopNotificationPresenter>();
}

// `blocks notify`, run from a timer, shows them.
bool SystemShowsReminders() { return true; }

}  // namespace blocks::platform
