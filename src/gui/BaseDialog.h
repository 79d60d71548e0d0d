#pragma once
// A window shown over the others in the dialog group, above its dimming overlay.
#include "gui/Window.h"

namespace blocks::gui {

class BaseDialog : public Window {
public:
    std::type_index GroupType() const override;
    void Close() { Hide(); }
};

}  // namespace blocks::gui
