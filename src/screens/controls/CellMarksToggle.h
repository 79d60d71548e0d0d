#pragma once
// The colour-blind aid's switch: shows the stored choice and hands every change to the theme
// system, which stores it and shows the marks (or takes them away) on every cell.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace blocks::platform {
class SceneObject;
class Toggle;
}  // namespace blocks::platform
namespace blocks::themes {
class ThemeSystem;
}

namespace blocks::screens {

class CellMarksToggle final : public platform::Component {
public:
    platform::Toggle* target = nullptr;

    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;

private:
    platform::Ref<themes::ThemeSystem> _themes;
};

// The "Symbols" switch of a menu's switch row.
CellMarksToggle& AddCellMarksSwitch(platform::SceneObject& switchRow);

}  // namespace blocks::screens
