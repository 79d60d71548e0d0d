/*
 * Runs one fade routine per toggle change, over all the groups; a newer change replaces a routine
 * still running.
 */
#include "screens/controls/ToggleVisibleCanvas.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Controls.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ObjectTweens.h"

namespace blocks::screens {

// The current state is not applied: the groups start as the template made them.
void ToggleVisibleCanvas::OnStart() {
    if (!toggle) return;
    toggle->onValueChanged.Add([this](bool isOn) {
        // A fade to on that kept running after a switch to off would end by letting the groups
        // take touches again.
        StopRoutine(_fading);
        _fading = StartRoutine(Fade(this, isOn));
    });
}

platform::Routine ToggleVisibleCanvas::Fade(ToggleVisibleCanvas* self, bool isOn) {
    for (platform::CanvasGroup* group : self->canvasGroups) {
        if (!group) continue;
        group->interactable = false;
        group->blocksRaycasts = false;
        platform::TweenAlpha(*group, isOn ? 1.0f : 0.0f, kFadeSeconds);
        // Staggers the fades: with three groups, the third starts two frames after the first.
        co_await platform::NextFrame{};
    }
    for (platform::CanvasGroup* group : self->canvasGroups) {
        if (!group) continue;
        group->interactable = isOn;
        group->blocksRaycasts = isOn;
    }
}

}  // namespace blocks::screens
