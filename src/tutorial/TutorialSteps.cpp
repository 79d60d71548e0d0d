/*
 * Copies a step into the running game, where the removed flag of each slot decides which one
 * offers the piece.
 */
#include "tutorial/TutorialSteps.h"

namespace blocks::tutorial {

void ApplyStep(puzzle::LattisGame& game, const TutorialParameter& step) {
    game.board.values = step.board;
    for (int slot = 0; slot < puzzle::LattisGame::NUM_NEXT_BLOCK; ++slot) {
        auto& next = game.NextGeometricAt(slot);
        next.removed = slot != step.index;
        // Removed slots get the values too.
        next.values = step.block;
    }
}

}  // namespace blocks::tutorial
