#pragma once
// The group of dialogs. Its overlay (`_blockGui`) covers the screen, dims what is below and
// swallows input; it is on while a dialog is shown and kept right under the topmost dialog.
// It fades in with the first dialog and out with the last.
#include "gui/Group.h"

namespace blocks::platform {
class Image;
}

namespace blocks::gui {

class GroupDialog : public Group {
public:
    // Seconds of the overlay's fade in and out; 0 switches it at once.
    float overlayFadeSeconds = 0.2f;

    // The overlay, a sibling of the dialogs under the group's parent. Its colour's alpha is
    // the dimming it fades to.
    void SetBlockGui(platform::Image& blockGui);
    platform::Image* BlockGui() const { return _blockGui.Get(); }

protected:
    void StartShowing(BaseBuilder& builder) override;
    void StartHiding(BaseBuilder& builder) override;
    void FinishHiding(BaseBuilder& builder) override;

private:
    void FadeOverlay(float to);

    platform::Ref<platform::Image> _blockGui;
    float _dimming = 1;
};

}  // namespace blocks::gui
