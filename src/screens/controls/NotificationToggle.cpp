#include "screens/controls/NotificationToggle.h"

#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "gui/Widgets.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/services/notifications/LocalNotifications.h"
#include "platform/ui/Controls.h"
#include "screens/controls/ToggleObjects.h"

namespace blocks::screens {

void NotificationToggle::OnInject(const platform::Container& container) {
    auto* notifications = container.Find<platform::LocalNotifications>();
    _shown = !notifications || notifications->ShowsReminders();
}

// Where no reminder can be shown the switch would promise what never comes: it goes.
void NotificationToggle::OnStart() {
    if (target && !_shown) {
        platform::SceneObject& track = target->Owner();
        (track.Parent() ? *track.Parent() : track).SetActive(false);  // the switch with its caption
        return;
    }
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!target || !blocks) return;
    // Heard by the switch's knob, before this component listens itself.
    target->SetIsOn(blocks->notificationEnable);
    target->onValueChanged.Add([](bool isOn) {
        auto* stored = data::Data::Get<data::UserBlocks>();
        if (!stored) return;
        stored->notificationEnable = isOn;
        data::Data::Save(*stored);
    });
}

NotificationToggle& AddNotificationSwitch(platform::SceneObject& switchRow) {
    platform::Toggle& toggle = gui::widgets::SwitchToggle(switchRow, "Notifications", "Reminders");
    SlideKnobOf(toggle);
    auto& binding = toggle.Owner().AddComponent<NotificationToggle>();
    // Has to be set before OnStart runs, which does nothing without a target.
    binding.target = &toggle;
    return binding;
}

}  // namespace blocks::screens
