#pragma once
// One scripted tutorial step: a prepared board, the piece to place and where it must go.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "puzzle/Grid.h"
#include "puzzle/Shape.h"

namespace blocks::tutorial {

struct TutorialParameter {
    puzzle::Grid board;         // the 8 x 8 board of the step
    puzzle::Grid block;         // the piece to place
    int x = 0;                  // target column of the piece's top-left cell
    int y = 0;                  // target row of the piece's top-left cell
    int index = 0;              // the slot that offers the piece; the other two stay empty
    platform::Vec3 offset;      // added to both ends of the hand animation (world units)
    std::string desc;           // the message shown during the step

    bool IsTarget(int cellX, int cellY) const { return cellX == x && cellY == y; }

    // Each call builds a new board, so play may change a step's board freely.
    static TutorialParameter FillOne();
    static TutorialParameter FillTwo();
    static TutorialParameter BorderOne();
    static TutorialParameter BorderTwo();

    // The two steps that teach a board shape, in play order.
    static std::vector<TutorialParameter> StepsFor(puzzle::Shape shape);
};

}  // namespace blocks::tutorial
