#pragma once
// The window manager's part of the start-up scene: a full-screen "GUI" object holding the
// `GUI` component, the scene group below the dialog group, and the dialog group's dimming
// overlay. The container must have the Engine bound (for templates and the back key) and
// inject into the returned objects, as it does for every scene component.
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace blocks::platform {
class Image;
}

namespace blocks::gui {

class GUI;
class GroupDialog;
class GroupScene;

struct GuiRoot {
    GUI& gui;
    GroupScene& scenes;
    GroupDialog& dialogs;
    platform::Image& overlay;
};

inline constexpr platform::Color kOverlayColor{0.02f, 0.03f, 0.08f, 0.6f};

GuiRoot BuildGuiRoot(platform::SceneObject& canvas, platform::Color overlayColor = kOverlayColor);

}  // namespace blocks::gui
