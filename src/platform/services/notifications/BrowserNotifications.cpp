// Browsers cannot schedule a notification for a page that is closed: reminders stay stored and
// are never shown, and nothing opens the game from one.
#include "platform/services/notifications/DesktopNotificationPresenter.h"
#include "platform/services/notifications/GameLauncher.h"

namespace blocks::platform {

namespace {

class NoNotificationPresenter final : public NotificationPresenter {
public:
    bool Show(const StoredNotification&) override { return false; }
    std::optional<std::string> WaitForAction(int) override { return std::nullopt; }
};

}  // namespace

bool SystemShowsReminders() { return false; }

std::unique_ptr<NotificationPresenter> MakeDesktopNotificationPresenter() {
    return std::make_unique<NoNotificationPresenter>();
}

bool LaunchGameFromNotification(const std::string&, const std::string&) { return false; }

}  // namespace blocks::platform
