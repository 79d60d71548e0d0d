#pragma once
// Opens a fixed address with the system's handler; the engine refuses anything but web and
// store addresses.
#include <string>

#include "platform/app/AppServices.h"
#include "platform/core/Component.h"
#include "platform/di/Container.h"

namespace blocks::screens {

class OpenUrl final : public platform::Component {
public:
    std::string url;

    void OnInject(const platform::Container& container) override { _app = container.Find<platform::AppServices>(); }
    void Open() {
        if (_app) _app->OpenAddress(url);
    }

private:
    platform::AppServices* _app = nullptr;
};

// A button that once opened a popup by name; kept for templates, it does nothing.
class ButtonOpenPopup final : public platform::Component {
public:
    std::string popup;
    void OnTap() {}
};

}  // namespace blocks::screens
