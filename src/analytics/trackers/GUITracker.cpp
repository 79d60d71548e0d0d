/*
 * Listens to the window manager's OnShow signal and reports shown scenes as the current screen and
 * dialogs as "dialog_enter" events. It subscribes on start, after injection, and unsubscribes on
 * destruction.
 */
#include "analytics/trackers/GUITracker.h"

#include "analytics/Analytics.h"
#include "gui/GUI.h"
#include "gui/GroupDialog.h"
#include "gui/GroupScene.h"
#include "platform/di/Container.h"

namespace blocks::analytics {

void GUITracker::OnInject(const platform::Container& container) {
    _gui = container.Find<gui::GUI>();
    _analytics = container.Find<Analytics>();
}

void GUITracker::OnStart() {
    gui::GUI* windows = _gui.Get();
    if (!windows) return;
    _subscription = windows->OnShow.Add([this](const std::shared_ptr<gui::BaseBuilder>& builder) {
        if (!_analytics || !builder) return;
        const gui::WindowMeta& meta = builder->Meta();
        // The group type must match exactly; windows of other groups are not reported.
        if (meta.groupType == typeid(gui::GroupScene)) {
            _analytics->SetCurrentScreen(meta.Name(), meta.Name());
        } else if (meta.groupType == typeid(gui::GroupDialog)) {
            _analytics->LogEvent("dialog_enter", {{"name", meta.Name()}});
        }
    });
}

void GUITracker::OnDestroy() {
    // The handler captures this, so it must be removed; the window manager may already be gone, or
    // never have been found.
    if (gui::GUI* windows = _gui.Get(); windows && _subscription) windows->OnShow.Remove(_subscription);
}

}  // namespace blocks::analytics
