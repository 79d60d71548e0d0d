/*
 * Records the resting height of each rectangle at start and places the rectangles relative to it
 * on pointer events.
 */
#include "gui/ButtonOffsetElements.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace blocks::gui {

void ButtonOffsetElements::OnStart() {
    originYPos.clear();
    for (platform::RectTransform* rect : rectTransforms) originYPos.push_back(rect->Owner().LocalPosition().y);
}

void ButtonOffsetElements::Offset(float offset) {
    // Before the first frame nothing was recorded yet, so nothing moves.
    for (std::size_t i = 0; i < rectTransforms.size() && i < originYPos.size(); ++i) {
        platform::SceneObject& object = rectTransforms[i]->Owner();
        platform::Vec3 at = object.LocalPosition();
        // Counts from the recorded height, so repeated presses do not add up: resting at 10, an
        // offset of -5 gives 5 each time, and 0 restores 10.
        object.SetLocalPosition({at.x, originYPos[i] + offset, at.z});
    }
}

}  // namespace blocks::gui
