/*
 * Builds the scripted boards of the tutorial and pairs each with a piece, a target cell, a slot
 * and a message. StepsFor picks the pair of steps for a board shape, and each builder ends in
 * Step, which assembles the result. Boards are written row by row, so a target (x, y) is the cell
 * board[y][x].
 */
#include "tutorial/TutorialParameter.h"

#include "puzzle/Pattern.h"

namespace blocks::tutorial {

namespace {

constexpr const char* kDragToTarget = "Drag the block to the target position!";
constexpr const char* kMoreBlocks = "More blocks, higher scores!";

// The board is taken by value and moved into the step, while the shared pattern is copied and
// stays intact.
TutorialParameter Step(puzzle::Grid board, const puzzle::Grid& block, int x, int y, int index, platform::Vec3 offset,
                       const char* desc) {
    return TutorialParameter{std::move(board), block, x, y, index, offset, desc};
}

}  // namespace

TutorialParameter TutorialParameter::FillOne() {
    puzzle::Grid board{
        {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 1, 1, 1},
        {1, 1, 1, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0},
    };
    return Step(std::move(board), puzzle::Pattern::b2, 3, 3, 0, {0.25f, -0.2f, 0}, kDragToTarget);
}

TutorialParameter TutorialParameter::FillTwo() {
    // The gap is column 3 of rows 3 to 7, so the target (3, 3) is its top cell.
    puzzle::Grid board{
        {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {9, 9, 9, 0, 9, 9, 9, 9},
        {9, 9, 9, 0, 9, 9, 9, 9}, {9, 9, 9, 0, 9, 9, 9, 9}, {9, 9, 9, 0, 9, 9, 9, 9}, {9, 9, 9, 0, 9, 9, 9, 9},
    };
    return Step(std::move(board), puzzle::Pattern::b7_2, 3, 3, 1, {0.2f, -0.4f, 0}, kMoreBlocks);
}

TutorialParameter TutorialParameter::BorderOne() {
    // The ring around the four -1 cells lacks (2, 4), (2, 5) and (3, 5), given as column, row.
    puzzle::Grid board{
        {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 7, 7, 7, 7, 0, 0},   {0, 0, 7, -1, -1, 7, 0, 0},
        {0, 0, 0, -1, -1, 7, 0, 0}, {0, 0, 0, 0, 7, 7, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
    };
    return Step(std::move(board), puzzle::Pattern::b8_3, 2, 4, 1, {0.25f, -0.5f, 0}, kDragToTarget);
}

TutorialParameter TutorialParameter::BorderTwo() {
    puzzle::Grid board{
        {7, 7, 7, 7, 7, 7, 7, 7},   {7, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 0, 0, 0, 0, 7, 7}, {7, 7, 0, -1, -1, 0, 7, 7},
        {7, 7, 0, -1, -1, 0, 7, 7}, {7, 7, 0, 0, 0, 0, 7, 7}, {0, 0, 7, 7, 7, 7, 7, 7}, {0, 0, 7, 7, 7, 7, 7, 7},
    };
    return Step(std::move(board), puzzle::Pattern::b2, 0, 6, 1, {0.25f, -0.2f, 0}, kMoreBlocks);
}

std::vector<TutorialParameter> TutorialParameter::StepsFor(puzzle::Shape shape) {
    // Any shape other than FULL gets the border steps.
    if (shape == puzzle::Shape::FULL) return {FillOne(), FillTwo()};
    return {BorderOne(), BorderTwo()};
}

}  // namespace blocks::tutorial
