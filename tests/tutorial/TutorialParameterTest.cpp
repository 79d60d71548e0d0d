// The four scripted steps: each target takes the piece and completes the lines it teaches.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "puzzle/Logic.h"
#include "puzzle/Mode.h"
#include "tutorial/TutorialParameter.h"
#include "tutorial/TutorialSteps.h"

namespace blocks::tutorial {
namespace {

using puzzle::Flags;

// Checks the scripted tutorial steps as plain data, with no engine or view. A table of cases feeds
// one parameterized test that builds a step, places its piece on the target and compares the
// completed lines with the expected flags. The other two tests check the order StepsFor returns
// for a shape and what ApplyStep leaves in a game that is already running.
struct StepCase {
    const char* name;
    std::function<TutorialParameter()> make;
    puzzle::Shape shape;
    // FULL cases compare colums and rows, QUAD cases compare quads; the fields a case doesn't use
    // stay empty and are never read.
    Flags colums, rows, quads;  // what placing on the target clears
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Lines({3, 4}) gives eight flags with 3 and 4 set; Lines({}) gives eight false ones, meaning that
// nothing clears. Indexes must stay below count, because the writes are unchecked.
Flags Lines(std::initializer_list<int> full, int count = 8) {
    Flags flags(count, false);
    for (int line : full) flags[line] = true;
    return flags;
}

class TutorialStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(TutorialStepTest, TheTargetTakesThePieceAndCompletesItsLines) {
    auto step = GetParam().make();
    // Stops the test before Insert if the piece doesn't fit, so the line checks never run on an
    // invalid placement.
    ASSERT_TRUE(puzzle::Logic::CanInsert(step.board, step.block, step.x, step.y));
    puzzle::Logic::Insert(step.board, step.block, step.x, step.y);

    if (GetParam().shape == puzzle::Shape::QUAD) {
        Flags quads;
        puzzle::Logic::CheckFullQuad(step.board, quads);
        EXPECT_EQ(quads, GetParam().quads);
    } else {
        Flags colums, rows;
        puzzle::Logic::CheckFull(step.board, colums, rows);
        EXPECT_EQ(colums, GetParam().colums);
        EXPECT_EQ(rows, GetParam().rows);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialStepTest,
    ::testing::Values(StepCase{"FillOne", TutorialParameter::FillOne, puzzle::Shape::FULL, Lines({3, 4}),
                               Lines({3, 4}), {}},
                      StepCase{"FillTwo", TutorialParameter::FillTwo, puzzle::Shape::FULL, Lines({}),
                               Lines({3, 4, 5, 6, 7}), {}},
                      StepCase{"BorderOne", TutorialParameter::BorderOne, puzzle::Shape::QUAD, {}, {},
                               Lines({2}, 3)},
                      StepCase{"BorderTwo", TutorialParameter::BorderTwo, puzzle::Shape::QUAD, {}, {},
                               Lines({0, 1}, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TutorialSteps, EachShapeGetsItsOwnTwoSteps) {
    auto full = TutorialParameter::StepsFor(puzzle::Shape::FULL);
    auto quad = TutorialParameter::StepsFor(puzzle::Shape::QUAD);
    ASSERT_EQ(full.size(), 2u);
    ASSERT_EQ(quad.size(), 2u);
    EXPECT_EQ(full[0].board, TutorialParameter::FillOne().board);
    EXPECT_EQ(full[1].board, TutorialParameter::FillTwo().board);
    EXPECT_EQ(quad[0].board, TutorialParameter::BorderOne().board);
    EXPECT_EQ(quad[1].board, TutorialParameter::BorderTwo().board);
}

TEST(TutorialSteps, ApplyingAStepOffersOnlyItsPieceInItsSlot) {
    puzzle::LattisGame game;
    game.masterMode.SetId("classic");
    game.Initialized();  // runs into the first states: three slots exist
    auto step = TutorialParameter::FillTwo();

    ApplyStep(game, step);

    EXPECT_EQ(game.board.values, step.board);
    // Every slot holds the step's block, so the removed flag alone decides what is offered.
    // FillTwo uses slot 1, which leaves 0 and 2 removed.
    for (int slot = 0; slot < puzzle::LattisGame::NUM_NEXT_BLOCK; ++slot) {
        EXPECT_EQ(game.NextGeometricAt(slot).removed, slot != step.index) << slot;
        EXPECT_EQ(game.NextGeometricAt(slot).values, step.block) << slot;
    }
}

}  // namespace
}  // namespace blocks::tutorial
