#pragma once
// Shows reminders through the freedesktop notification service (D-Bus, by libnotify). Without
// a service every Show answers false and nothing else happens.
#include <memory>

#include "platform/services/notifications/StoredNotifications.h"

namespace blocks::platform {

std::unique_ptr<NotificationPresenter> MakeDesktopNotificationPresenter();

}  // namespace blocks::platform
