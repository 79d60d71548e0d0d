/*
 * Looks for a target at intervals and taps the first active one, pressing in one update and
 * releasing in the next.
 */
#include "boot/AutoplayNavigator.h"

#include "board_view/AutoPlayer.h"
#include "log/Log.h"
#include "platform/app/Engine.h"

namespace blocks::boot {

AutoplayNavigator::AutoplayNavigator(platform::Engine& engine)
    : targets{"GUI/GroupScene/GDPR/Agree", "GUI/GroupScene/Home/Modes/Mode_classic"}, _engine(engine) {}

void AutoplayNavigator::OnUpdate(const platform::FrameTime&) {
    if (_pressed) {
        _engine.PointerUp(_finger);
        _pressed = false;
        return;
    }
    // The release returns before this countdown, so after a tap with a wait of 90 the next look
    // comes 91 updates after the press.
    if (--_wait > 0) return;
    _wait = kSearchInterval;
    for (const auto& path : targets) {
        platform::SceneObject* target = _engine.Canvas().Find(path);
        if (!target || !target->ActiveInHierarchy()) continue;
        log::Info("Autoplay: tap {}", path);
        _finger = board_view::ScreenPointOf(_engine.MainCamera(), *target);
        _engine.PointerDown(_finger);
        _pressed = true;
        _wait = kAfterTapFrames;
        return;
    }
}

}  // namespace blocks::boot
