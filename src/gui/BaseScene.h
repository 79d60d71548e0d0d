#pragma once
// A full-screen window, shown in the scene group.
#include "gui/Window.h"

namespace blocks::gui {

class BaseScene : public Window {
public:
    std::type_index GroupType() const override;
};

}  // namespace blocks::gui
