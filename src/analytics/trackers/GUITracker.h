#pragma once
// Reports the windows the player sees: a full-screen window becomes the current screen, a
// dialog is logged as "dialog_enter" with its class name; other groups' windows are not reported.
#include "base/BaseBehaviour.h"
#include "platform/core/Object.h"

namespace blocks::gui {
class GUI;
}

namespace blocks::analytics {

class Analytics;

class GUITracker final : public base::BaseBehaviour {
public:
    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    platform::Ref<gui::GUI> _gui;
    Analytics* _analytics = nullptr;
    int _subscription = 0;
};

}  // namespace blocks::analytics
