// The cell grid on its own: pooled cells, the snapping geometry and the clear lists.
#include "GameViewFixture.h"

#include "board_view/UnitView.h"
#include "platform/ui/Image.h"

namespace blocks::board_view::testing {
namespace {

using BlockViewTest = GameViewTest;

TEST_F(BlockViewTest, SetupReturnsSurplusCellsToThePoolAndKeepsTheFirst) {
    BlockView& piece = Slot(0);
    puzzle::Grid big(5, 5, 1);
    piece.Setup(big);
    // Kept so that the shrink from 5 x 5 to one cell can show reuse: the same view must come back,
    // now holding 4.
    UnitView* first = piece.Views().front();
    puzzle::Grid single{{4}};
    piece.Setup(single);
    ASSERT_EQ(piece.Views().size(), 1u);
    EXPECT_EQ(piece.Views().front(), first);
    EXPECT_EQ(first->Value(), 4);
}

// The board's y axis points up while rows count down, so on the 8 x 8 board cell (x, y) has its
// centre at (x - 3.5, 3.5 - y) pitches.
struct SnapCase {
    const char* name;
    float px, py;  // in pitches from the board's centre
    int x, y;
};

class SnapPositionTest : public GameViewTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapPositionTest, MapsAPointToACell) {
    Start(ModeArgument("classic"));
    const float a = view->board->Pitch();
    int x = 0, y = 0;
    // Results may lie off the board, so a caller has to check the range. The expected columns
    // agree with px + 4 cut toward zero, so -4.9 gives -0.9 and still column 0; the rows agree
    // with 7 minus py + 4 cut the same way, so 4.1 gives 7 - 8 = -1.
    view->board->SnapPosition({GetParam().px * a, GetParam().py * a, 0}, x, y);
    EXPECT_EQ(x, GetParam().x);
    EXPECT_EQ(y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Board, SnapPositionTest,
                         ::testing::Values(SnapCase{"TopLeftCell", -3.5f, 3.5f, 0, 0},
                                           SnapCase{"JustLeftOfTheBoard", -4.5f, 3.5f, 0, 0},
                                           SnapCase{"StillLeftWithinAPitch", -4.9f, 3.5f, 0, 0},
                                           SnapCase{"RightEdge", 4.0f, 0.0f, 8, 3},
                                           SnapCase{"AboveTheTop", 0.0f, 4.1f, 4, -1},
                                           SnapCase{"BottomRightCell", 3.5f, -3.5f, 7, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockViewTest, ARowAndAColumnTogetherListTheCrossingCellTwice) {
    Start(ModeArgument("classic"));
    puzzle::CleanUpResult result;
    result.rows = std::vector<bool>(8, false);
    result.colums = std::vector<bool>(8, false);
    (*result.rows)[2] = true;
    (*result.colums)[5] = true;
    auto cells = view->board->FindBlock(result);
    // Row 2 and column 5 bring eight cells each and the lists are not merged, so the count is 16
    // and not 15.
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), view->board->ViewAt(5, 2)), 2);
}

TEST_F(BlockViewTest, NormalStopsAGreyFadeAndShowsTheKindColourAgain) {
    Start(ModeArgument("classic"));
    BlockView& piece = Slot(0);
    piece.Gray(1, false);
    engine.StepFrames(20);
    piece.Normal();
    // These frames would let a fade that was still running write its grey over the restored
    // colour.
    engine.StepFrames(20);
    for (UnitView* cell : piece.Views()) {
        if (cell->Value() > 0) {
            EXPECT_EQ(cell->Front()->color, cell->NormalColor());
        }
    }
}

}  // namespace
}  // namespace blocks::board_view::testing
