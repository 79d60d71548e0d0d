#pragma once
// The start-up component: once the user records are loaded and migrated it opens the first
// window: a pending first-open tutorial's game after the consent notice, else the saved game,
// else the home screen.
#include "platform/core/Component.h"

namespace blocks::data {
class DataBehaviour;
}
namespace blocks::gui {
class GUI;
}
namespace blocks::platform {
class AppServices;
}

namespace blocks::boot {

class ProcessUpdate;
struct FirstWindow;

class Boot : public platform::Component {
public:
    static constexpr int kTargetFrameRate = 60;

    void OnInject(const platform::Container& container) override;
    bool HasOpenedFirstWindow() const { return _opened; }

protected:
    void OnStart() override;

private:
    static platform::Routine Run(Boot* self);
    void ShowConsent();
    void Open(FirstWindow first);

    const data::DataBehaviour* data = nullptr;
    const ProcessUpdate* processUpdate = nullptr;
    gui::GUI* _gui = nullptr;
    platform::AppServices* _app = nullptr;
    bool _opened = false;
    bool _consentShowing = false;
};

}  // namespace blocks::boot
