/*
 * Builds two switches in one row, effects first, then music; each gets a sliding knob and then the
 * sound component that is handed its toggle.
 */
#include "screens/controls/SoundSwitches.h"

#include "gui/Widgets.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Controls.h"
#include "screens/controls/ToggleObjects.h"
#include "sound/SoundControls.h"
#include "sound/Sounds.h"

namespace blocks::screens {

void AddSoundSwitches(platform::SceneObject& switchRow) {
    platform::Toggle& effects = gui::widgets::SwitchToggle(switchRow, "Sound", "Sound");
    SlideKnobOf(effects);
    effects.Owner().AddComponent<sound::ToggleFx>()._toggle = &effects;

    platform::Toggle& music = gui::widgets::SwitchToggle(switchRow, "Music", "Music");
    SlideKnobOf(music);
    auto& control = music.Owner().AddComponent<sound::ControlSound>();
    control.target = &music;
    // Unlike the effects switch, this control also has to be given a sound source.
    control.source = sound::Sounds::BGM;
}

}  // namespace blocks::screens
