/*
 * Ties a switch to the stored reminder choice: AddNotificationSwitch builds the switch and its
 * knob, then OnStart shows the stored value and saves later changes.
 */
#include "screens/controls/NotificationToggle.h"

#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "gui/Widgets.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Controls.h"
#include "screens/controls/ToggleObjects.h"

namespace blocks::screens {

void NotificationToggle::OnStart() {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!target || !blocks) return;
    // Heard by the switch's knob, before this component listens itself.
    target->SetIsOn(blocks->notificationEnable);
    target->onValueChanged.Add([](bool isOn) {
        // Looked up again on every change, so the handler keeps no record pointer.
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
