/*
 * Links the symbols switch to the theme system. AddCellMarksSwitch makes the toggle with its knob
 * and sets the binding's target, which OnStart needs to show the stored choice and then listen for
 * changes.
 */
#include "screens/controls/CellMarksToggle.h"

#include "gui/Widgets.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Controls.h"
#include "screens/controls/ToggleObjects.h"
#include "themes/ThemeSystem.h"

namespace blocks::screens {

void CellMarksToggle::OnInject(const platform::Container& container) { _themes = container.Find<themes::ThemeSystem>(); }

void CellMarksToggle::OnStart() {
    themes::ThemeSystem* system = _themes.Get();
    if (!target || !system) return;
    // Set before the listener is added, so showing the stored choice does not write it back.
    target->SetIsOn(system->CellMarks());
    target->onValueChanged.Add([this](bool isOn) {
        // The reference is asked again on each change instead of keeping the pointer found at
        // start.
        if (themes::ThemeSystem* themes = _themes.Get()) themes->SetCellMarks(isOn);
    });
}

CellMarksToggle& AddCellMarksSwitch(platform::SceneObject& switchRow) {
    platform::Toggle& toggle = gui::widgets::SwitchToggle(switchRow, "CellMarks", "Symbols");
    SlideKnobOf(toggle);
    auto& binding = toggle.Owner().AddComponent<CellMarksToggle>();
    binding.target = &toggle;
    return binding;
}

}  // namespace blocks::screens
