#pragma once
// Builds the whole game view under a parent: the board, the three slots with their draggable
// pieces, the snap piece, the state views, the pools of cells, floating scores and debris, and
// the layers of debris, scores, combo words and the out-of-moves notice. The caller adds its
// game-event listeners (LattisView::AddListener), sets the argument and calls InitGame.
#include "platform/core/Math.h"

namespace blocks::platform {
class SceneObject;
}

namespace blocks::board_view {

class LattisView;

// Placement in the parent's space; the view's own units are those of the cell presets
// (a board of 8 x 70), scaled down to fit the portrait layout.
struct GameViewLayout {
    platform::Vec3 position{0, -20, 0};
    float scale = 0.86f;
    float boardY = 110;        // centre of the board
    float slotsY = -400;       // centre of the waiting pieces
    // Between the centres of two slots: two 5-cell bars (208 wide at rest) keep a clear gap.
    float slotSpacing = 228;
    float slotTouchSize = 200; // the square that picks a waiting piece up
    float lift = 150;          // how far a touched piece rises above the finger
    float returnSpeed = 1500;  // glide back to the slot, units per second
    bool background = true;    // a light backdrop filling the 540 x 960 layout behind the view
    // Cleared cells fly no higher than this (view units), so they stay off the screen's top
    // bar; 0 lets them fly anywhere.
    float debrisCeiling = 0;
};

LattisView& BuildGameView(platform::SceneObject& parent, const GameViewLayout& layout = {});

}  // namespace blocks::board_view
