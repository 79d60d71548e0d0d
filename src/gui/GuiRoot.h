#pragma once
// The window manager's part of the start-up scene: a full-screen "GUI" object under `parent`
// holding the `GUI` component, the scene group below the dialog group, and the dialog group's
// dimming overlay. The groups take the engine's templates and container and the manager its
// keys; the installer still binds `GUI` so that windows receive it.
#include "gui/Theme.h"
#include "platform/core/SceneObject.h"

namespace blocks::platform {
class Engine;
class Image;
}  // namespace blocks::platform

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

// The overlay's alpha is what the dialog group fades in; the theme gives only its colour.
GuiRoot BuildGuiRoot(platform::Engine& engine, platform::SceneObject& parent, theme::Paint overlayColor = theme::kOverlay);

}  // namespace blocks::gui
