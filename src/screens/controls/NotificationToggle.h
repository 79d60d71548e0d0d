#pragma once
// The reminders switch: shows the stored choice, stores every change at once.
#include "platform/core/Component.h"

namespace blocks::platform {
class SceneObject;
class Toggle;
}  // namespace blocks::platform

namespace blocks::screens {

class NotificationToggle final : public platform::Component {
public:
    platform::Toggle* target = nullptr;

    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;

private:
    bool _shown = true;
};

// The "Reminders" switch of a menu's switch row.
NotificationToggle& AddNotificationSwitch(platform::SceneObject& switchRow);

}  // namespace blocks::screens
