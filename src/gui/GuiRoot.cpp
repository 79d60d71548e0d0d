/*
 * Builds the window manager's objects under one root and wires them, children before the manager
 * that collects them.
 */
#include "gui/GuiRoot.h"

#include "gui/GUI.h"
#include "gui/GroupDialog.h"
#include "gui/GroupScene.h"
#include "gui/Widgets.h"
#include "platform/app/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace blocks::gui {

namespace {

platform::SceneObject& FullScreenChild(platform::SceneObject& parent, const char* name) {
    platform::SceneObject& child = parent.CreateChild(name);
    child.AddComponent<platform::RectTransform>().FillParent();
    return child;
}

}  // namespace

GuiRoot BuildGuiRoot(platform::Engine& engine, platform::SceneObject& parent, theme::Paint overlayColor) {
    platform::SceneObject& root = FullScreenChild(parent, "GUI");
    auto& scenes = FullScreenChild(root, "GroupScene").AddComponent<GroupScene>();
    platform::SceneObject& dialogObject = FullScreenChild(root, "GroupDialog");
    auto& dialogs = dialogObject.AddComponent<GroupDialog>();
    auto& overlay = widgets::Tint(FullScreenChild(dialogObject, "BlockGui").AddComponent<platform::Image>(), overlayColor);
    // Starts off, which is how the dialog group knows to fade in from 0.
    overlay.SetEnabled(false);
    // Comes after the tint, because the group reads the overlay's alpha here as its dimming level.
    dialogs.SetBlockGui(overlay);
    scenes.Use(engine.Templates(), engine.Injector());
    dialogs.Use(engine.Templates(), engine.Injector());
    auto& gui = root.AddComponent<GUI>();
    gui.UseKeys(engine.Keys());
    // Needs both groups in place. Scene order puts the dialog group last, so it is asked for the
    // back key first.
    gui.FindGroups();
    return {gui, scenes, dialogs, overlay};
}

}  // namespace blocks::gui
