#pragma once
// Debris of cleared cells: a pooled copy of the cell flies off with a random velocity under
// gravity, spinning and fading, and goes back to the pool after its life.
#include <vector>

#include "base/BaseBehaviour.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"

namespace blocks::gui {
class Pool;
}
namespace blocks::platform {
class SceneObject;
}

namespace blocks::board_view {

class UnitView;

struct DropDownParameter {
    float gravity = 1;  // gravity scale of a piece
    float time = 1;     // life of a piece, seconds
    platform::Vec2 velocityMin;
    platform::Vec2 velocityMax;
};

class DropDownAnimation : public base::BaseBehaviour {
public:
    DropDownParameter parameter;
    gui::Pool* rigidBodyPool = nullptr;
    platform::SceneObject* layer = nullptr;  // where the debris is drawn

    float Duration() const { return parameter.time; }
    void Anim(const std::vector<UnitView*>& sources);
    void Anim(UnitView& source);
    platform::Routine DropDown(UnitView* source);

    // A debris piece: a cell picture with a 2-D motion.
    static void BuildDebrisTemplate(platform::SceneObject& root);
};

}  // namespace blocks::board_view
