#pragma once
// The game side of a tutorial step: puts the step's board and piece into the running game.
#include "puzzle/LattisGame.h"
#include "tutorial/TutorialParameter.h"

namespace blocks::tutorial {

// The board becomes the step's board; only the step's slot holds a piece (its `block`).
void ApplyStep(puzzle::LattisGame& game, const TutorialParameter& step);

}  // namespace blocks::tutorial
