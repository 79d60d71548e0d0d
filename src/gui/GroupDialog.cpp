/*
 * Keeps the dimming overlay in step with the stack of dialogs through the group's transition
 * hooks. The overlay is moved to the end of its siblings and the top dialog is then moved after
 * it, an order that leaves that dialog alone in front.
 */
#include "gui/GroupDialog.h"

#include "gui/Window.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/tween/Tween.h"

namespace blocks::gui {

void GroupDialog::SetBlockGui(platform::Image& blockGui) {
    _blockGui = &blockGui;
    _dimming = blockGui.color.a;
}

void GroupDialog::StartShowing(BaseBuilder& builder) {
    platform::Image* overlay = _blockGui.Get();
    if (!overlay) return;
    bool wasOff = !overlay->Enabled();
    overlay->SetEnabled(true);
    overlay->Owner().SetAsLastSibling();
    if (Window* window = builder.Window()) window->Owner().SetAsLastSibling();
    // Only an overlay that was off starts from 0; a second dialog keeps the current alpha, so the
    // dimming does not blink.
    if (wasOff) overlay->color.a = 0;
    FadeOverlay(_dimming);
}

void GroupDialog::StartHiding(BaseBuilder& builder) {
    (void)builder;
    // The dialog being hidden is still on the stack, so a size of 1 means none remains under it.
    bool lastDialog = ShowBuilders().size() == 1;
    if (lastDialog && _blockGui) FadeOverlay(0);
}

void GroupDialog::FinishHiding(BaseBuilder& builder) {
    Group::FinishHiding(builder);
    platform::Image* overlay = _blockGui.Get();
    if (!overlay) return;
    auto present = PresentBuilder();
    if (!present) {
        platform::KillTweens(*overlay);
        overlay->color.a = _dimming;
        overlay->SetEnabled(false);
        return;
    }
    overlay->Owner().SetAsLastSibling();
    if (Window* window = present->Window()) window->Owner().SetAsLastSibling();
    FadeOverlay(_dimming);
}

void GroupDialog::FadeOverlay(float to) {
    platform::Image& overlay = *_blockGui;
    platform::KillTweens(overlay);
    if (overlayFadeSeconds <= 0) {
        overlay.color.a = to;
        return;
    }
    platform::TweenAlpha(overlay, to, overlayFadeSeconds);
}

}  // namespace blocks::gui
