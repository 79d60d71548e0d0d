#pragma once
// The window manager's part of the start-up scene: a full-screen "GUI" object under `parent`
// holding the `GUI` component, the scene group below the dialog group, and the dialog group's
// dimming overlay. The groups take the engine's templates and container and the manager its
// keys; the installer still binds `GUI` so that windows receive it.
#include "platform/core/Math.h"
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

inline constexpr platform::Color kOverlayColor{0.02f, 0.03f, 0.08f, 0.6f};

GuiRoot BuildGuiRoot(platform::Engine& engine, platform::SceneObject& parent, platform::Color overlayColor = kOverlayColor);

}  // namespace blocks::gui
