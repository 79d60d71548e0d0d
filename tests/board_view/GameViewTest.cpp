// The game view end to end on the fixed clock: the real state machine, driven by pointer events.
#include "GameViewFixture.h"

#include "board_view/BlockDraggable.h"
#include "board_view/PlayingView.h"
#include "board_view/ReviveView.h"
#include "board_view/UnitView.h"
#include "log/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace blocks::board_view::testing {
namespace {

using puzzle::Grid;

// Row 0 lacks only its last cell; the rest of the board is empty.
const std::vector<const char*> kRowAlmostFull = {"2222222.", "........", "........", "........",
                                                 "........", "........", "........", "........"};
// Two holes in every row and column, side by side along the diagonal: a single cell fits
// without completing a line, nothing of 2 x 2 or more fits anywhere.
const std::vector<const char*> kDiagonalHoles = {"..111111", "1..11111", "11..1111", "111..111",
                                                 "1111..11", "11111..1", "111111..", ".111111."};
// The numbers are cell values. These pieces use 3, 5 and 4, while the two boards above use 2 and
// 1, so a cell's value tells whether a piece or the saved board put it there.
const Grid kSingle{{3}};
const Grid kSquare{{5, 5}, {5, 5}};
const Grid kBigSquare{{4, 4, 4}, {4, 4, 4}, {4, 4, 4}};

TEST_F(GameViewTest, ANewGameIsDealtAndWaitsInPlayWithThreePiecesShown) {
    Start(ModeArgument("classic"));
    EXPECT_TRUE(InState(Game().playing.get()));
    EXPECT_EQ(listener->setups, 1);
    // One view for each cell of the 8 x 8 board.
    EXPECT_EQ(view->board->Views().size(), 64u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Game().NextGeometricAt(i).removed);
        // A slot is shown at scale 1 and hidden at scale 0; the tests below read the scale in the
        // same way.
        EXPECT_EQ(Slot(i).Owner().LocalScale().x, 1.0f) << "slot " << i;
        EXPECT_GT(Slot(i).Count(), 0);
        EXPECT_FLOAT_EQ(Slot(i).CellSize(), BlockView::kSmall.cellSize);
    }
    EXPECT_TRUE(view->allowBackup);
}

TEST_F(GameViewTest, ADropOnAFittingCellPlacesThePieceAtOnceAndScoresItsCells) {
    // The saved game has 40 points, and its third slot is marked as already placed, which leaves
    // the single cell and the square to play.
    Resume(SavedGame(kRowAlmostFull, {kSingle, kSquare, kSingle}, {false, false, true}));
    Drag(1, 0, 3);
    EXPECT_EQ(listener->inserts, 1);
    EXPECT_EQ(Game().score, 40 + 4);
    // The square's top-left cell went to column 0, row 3, so (1, 4) is its lower right cell. The
    // view and the game's own grid are checked separately, at opposite corners of the piece.
    EXPECT_EQ(view->board->ViewAt(1, 4)->Value(), 5) << "the board shows the piece at once";
    EXPECT_EQ(Game().board.values.At(0, 3), 5);
    EXPECT_EQ(Slot(1).Owner().LocalScale().x, 0.0f) << "the placed piece leaves its slot";
    engine.StepFrames(10);
    EXPECT_TRUE(InState(Game().playing.get()));
    EXPECT_EQ(listener->cleanUps, 1);
    EXPECT_EQ(ActiveChildren("ScoreEffectLayer"), 0) << "nothing cleared, no floating score";
}

TEST_F(GameViewTest, PiecesDealtAfterTheLastPlacementAppearInTheirSlots) {
    Resume(SavedGame(kRowAlmostFull, {kSingle, kSquare, kSingle}, {false, false, true}));
    // The third slot is placed from the start, so this drop and the next one use up the deal.
    // Neither completes a line: the single goes to (0, 7), and the square covers columns 3 and 4
    // of rows 4 and 5.
    Drag(0, 0, 7);
    engine.StepFrames(10);
    Drag(1, 3, 4);
    engine.StepFrames(12);
    ASSERT_TRUE(InState(Game().playing.get()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Game().NextGeometricAt(i).removed);
        // A dropped piece leaves its slot's view away from home; the new piece in that view has to
        // start at the slot's own position.
        EXPECT_EQ(Slot(i).Owner().LocalPosition().Length(), 0.0f) << "slot " << i << " is not carried by an old glide";
    }
}

// The ring board: its blocked centre and nothing else on it.
const std::vector<const char*> kRingBoard = {"........", "........", "........", "...##...",
                                             "...##...", "........", "........", "........"};

// One drop that must be refused: the slot dragged from, and the column and row aimed at with the
// piece's top-left cell.
struct RefusedDrop {
    const char* name;
    const char* modeId;
    const std::vector<const char*>* board;
    int slot, x, y;
};

class RefusedDropTest : public GameViewTest, public ::testing::WithParamInterface<RefusedDrop> {};

TEST_P(RefusedDropTest, GlidesBackAndKeepsTheGameInPlay) {
    const RefusedDrop& c = GetParam();
    Resume(SavedGame(*c.board, {kSingle, kSquare, kSingle}, {false, false, true}, c.modeId));
    const Grid before = Game().board.values;
    Drag(c.slot, c.x, c.y);
    EXPECT_EQ(listener->rejects, 1);
    EXPECT_EQ(listener->inserts, 0);
    EXPECT_EQ(Game().board.values, before);
    // Right after the drop the piece is still away from its slot, which shows that it glides home
    // instead of jumping; a second later it has arrived.
    EXPECT_GT(Slot(c.slot).Owner().LocalPosition().Length(), 1.0f);
    engine.StepFrames(60);
    EXPECT_EQ(Slot(c.slot).Owner().LocalPosition().Length(), 0.0f) << "back in its slot";
    EXPECT_FLOAT_EQ(Slot(c.slot).CellSize(), BlockView::kSmall.cellSize);
    EXPECT_TRUE(InState(Game().playing.get()));
}

// The first square covers columns 2 and 3 of rows 0 and 1, where row 0 is filled. The single lands
// on a blocked cell. The last square covers (2, 2) to (3, 3), and of its four cells only (3, 3) is
// blocked, so one bad cell is enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    GameViewTest, RefusedDropTest,
    ::testing::Values(RefusedDrop{"OverFilledCells", "classic", &kRowAlmostFull, 1, 2, 0},
                      RefusedDrop{"OnTheRingBoardsBlockedCentre", "border", &kRingBoard, 0, 4, 3},
                      RefusedDrop{"PartlyOverTheBlockedCentre", "border", &kRingBoard, 1, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The ring board's centre reads as blocked: its cells show the blocked colour under a lock.
TEST_F(GameViewTest, TheRingBoardsCentreIsDrawnLocked) {
    Resume(SavedGame(kRingBoard, {kSingle, kSquare, kSingle}, {false, false, true}, "border"));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            UnitView& cell = *view->board->ViewAt(x, y);
            // The blocked cells are the 2 x 2 block in columns 3 and 4 of rows 3 and 4.
            const bool centre = (x == 3 || x == 4) && (y == 3 || y == 4);
            EXPECT_EQ(cell.ShowsLock(), centre) << x << ", " << y;
        }
    }
}

TEST_F(GameViewTest, DraggingOverACompletingCellHighlightsTheLineItWouldClear) {
    Resume(SavedGame(kRowAlmostFull, {kSingle, kSquare, kSingle}, {false, false, true}));
    const platform::Camera& camera = engine.MainCamera();
    platform::Vec2 finger = ScreenPointOf(camera, Slot(0).Owner());
    engine.PointerDown(finger);
    // The finger is aimed anew in each frame, from where the piece stands by then, so that over 20
    // frames the held piece settles on cell (7, 0), the hole in row 0.
    for (int step = 0; step < 20; ++step) {
        engine.Step();
        finger = FingerForCell(camera, *view->board, Slot(0), finger, 7, 0);
        engine.PointerMove(finger);
    }
    engine.Step();
    // All of row 0 is predicted: the seven filled cells and the hole under the piece.
    EXPECT_EQ(view->_playingView->PredictedCells().size(), 8u);
    EXPECT_TRUE(view->board->ViewAt(3, 0)->IsPredicting());
    // snapBlock is the preview of the landing place; it must sit on the centre of the target cell,
    // not under the finger.
    const platform::Vec3 ghost = view->snapBlock->Views().front()->Owner().WorldPosition();
    const platform::Vec3 cell = view->board->CellCenterWorld(7, 0);
    EXPECT_NEAR(ghost.x, cell.x, 0.5f);
    EXPECT_NEAR(ghost.y, cell.y, 0.5f);
    engine.PointerUp(finger);
    engine.Step();
    EXPECT_FALSE(view->board->ViewAt(3, 0)->IsPredicting()) << "the drop ends the preview";
}

TEST_F(GameViewTest, AClearedLineScoresEightAndFliesOffAsDebris) {
    Resume(SavedGame(kRowAlmostFull, {kSingle, kSquare, kSingle}, {false, false, true}));
    Drag(0, 7, 0);
    // Seven frames after the drop the clear has been scored, but its debris and floating score are
    // still in the air.
    engine.StepFrames(7);
    EXPECT_EQ(listener->clearedLines, 1);
    // The saved 40, 1 for the placed cell and 8 for the cleared row.
    EXPECT_EQ(Game().score, 40 + 1 + 8);
    EXPECT_EQ(ActiveChildren("DebrisLayer"), 8);
    EXPECT_EQ(ActiveChildren("ScoreEffectLayer"), 1) << "+8 floats up";
    for (int x = 0; x < 8; ++x) EXPECT_EQ(view->board->ViewAt(x, 0)->Value(), 0);
    engine.StepFrames(70);
    EXPECT_EQ(ActiveChildren("DebrisLayer"), 0) << "debris goes back to its pool";
    EXPECT_EQ(ActiveChildren("ScoreEffectLayer"), 0);
    EXPECT_TRUE(InState(Game().playing.get()));
}

// The score recorder in the game: the placed cells, then the clear, on top of the saved 40
// points; the best score rises to the new score only when that beats it.
struct ScoringCase {
    // The piece is dropped with its top-left cell at (x, y). gained is what the move must add to
    // the saved 40 points, and bestBefore is the mode's best score before the move.
    const char* name;
    const char* modeId;
    std::vector<const char*> rows;
    Grid piece;
    int x, y;
    int gained;
    int bestBefore;
};

// GoogleTest finds this by its argument type and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const ScoringCase& c, std::ostream* os) { *os << c.name; }

class ScoringTest : public GameViewTest, public ::testing::WithParamInterface<ScoringCase> {};

TEST_P(ScoringTest, AMoveScoresItsCellsAndItsClearAndKeepsTheBest) {
    const ScoringCase& c = GetParam();
    // This changes the best score in memory only; the check of StoredBest at the end relies on
    // nothing having been saved yet.
    data::Data::Get<data::UserBlocks>()->SetHightScore(c.modeId, c.bestBefore);
    Resume(SavedGame(c.rows, {c.piece, kSingle, kSingle}, {false, false, true}, c.modeId));
    ASSERT_TRUE(InState(Game().playing.get()));
    EXPECT_EQ(recorder->GetScore(), 40);

    Drag(0, c.x, c.y);
    // Waits first for the game to leave play and only then for its return. Without this loop the
    // next one could stop at once, with the game still in play just after the drop and the clear
    // not yet scored.
    for (int frame = 0; frame < 60 && InState(Game().playing.get()); ++frame) engine.Step();
    for (int frame = 0; frame < 300 && !InState(Game().playing.get()); ++frame) engine.Step();
    engine.StepFrames(20);  // the count-up

    ASSERT_TRUE(InState(Game().playing.get()));
    EXPECT_EQ(Game().score, 40 + c.gained);
    EXPECT_EQ(recorder->GetScore(), 40 + c.gained);
    // With 30 before, the first case reaches 40 + 17 = 57, a new best that is saved. The second
    // reaches 40 + 33 = 73, which leaves the 200 standing and nothing in storage, hence the 0
    // expected there.
    const int best = std::max(c.bestBefore, 40 + c.gained);
    EXPECT_EQ(data::Data::Get<data::UserBlocks>()->HightScore(c.modeId), best);
    EXPECT_EQ(StoredBest(c.modeId), c.bestBefore < best ? best : 0) << "saved only when beaten";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ScoringTest,
    ::testing::Values(
        // one cell completes row 7 and column 7: 1 + 2 x 8
        ScoringCase{"ARowAndAColumn", "classic",
                    {".......1", ".......1", ".......1", ".......1", ".......1", ".......1", ".......1", "1111111."},
                    kSingle, 7, 7, 1 + 16, 30},
        // the 3 x 3 square completes rows 0 and 1 and column 0: 9 + 3 x 8
        ScoringCase{"TwoRowsAndAColumn", "classic",
                    {"...11111", "...11111", "........", "1.......", "1.......", "1.......", "1.......", "1......."},
                    kBigSquare, 0, 0, 9 + 24, 200},
        // the bar of five completes the outer ring and the inner one, ring 1 keeps its hole: 5 + 2 x 32
        ScoringCase{"TwoRings", "border",
                    {"11.11111", "1..11111", "11.11111", "11.##111", "11.##111", "11111111", "11111111", "11111111"},
                    Grid{{7}, {7}, {7}, {7}, {7}}, 2, 0, 5 + 64, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameViewTest, ThreeLinesAtOnceShowAwesomeAndHoldTheClearForItsWord) {
    const std::vector<const char*> threeRows = {"6666666.", "6666666.", "6666666.", "........",
                                                "........", "........", "........", "........"};
    Resume(SavedGame(threeRows, {Grid{{7}, {7}, {7}}, kSquare, kSingle}, {false, false, true}));
    // The upright bar of three fills column 7 of rows 0 to 2 and so completes three rows with one
    // drop.
    Drag(0, 7, 0);
    engine.StepFrames(20);
    auto* word = view->Owner().Find("ComboWord")->GetComponent<platform::Animator>();
    EXPECT_EQ(word->CurrentStateName(), "awesome");
    // Three rows of eight cells, each cell with its own piece of debris.
    EXPECT_EQ(ActiveChildren("DebrisLayer"), 24);
    EXPECT_TRUE(InState(Game().cleanUp.get())) << "the word holds the clear";
    engine.StepFrames(85);
    EXPECT_TRUE(InState(Game().playing.get()));
    // 3 for the bar's cells and 3 x 8 for the rows; the word itself adds no points.
    EXPECT_EQ(Game().score, 40 + 3 + 24);
}

TEST_F(GameViewTest, APieceThatFitsNowhereIsGreyAndCannotBeLifted) {
    Resume(SavedGame(kDiagonalHoles, {kSingle, kBigSquare, kSingle}, {false, false, true}));
    // Time for the slots to take on their look before it is checked.
    engine.StepFrames(70);
    EXPECT_FALSE(Slot(1).Draggable()->Enable());
    EXPECT_TRUE(Slot(0).Draggable()->Enable());
    EXPECT_EQ(Slot(1).Views().front()->Front()->color, Slot(1).Views().front()->Gray);
    Drag(1, 0, 0);
    // A drop that was tried and refused would have counted as a reject, so 0 shows that the drag
    // never began.
    EXPECT_EQ(listener->rejects, 0) << "a grey piece hears no drag";
}

TEST_F(GameViewTest, RunningOutOfMovesSweepsTheBoardGreyAndEndsTheGame) {
    Resume(SavedGame(kDiagonalHoles, {kSingle, kBigSquare, kSingle}, {false, false, true}));
    // The single fits the hole at (0, 0) but completes nothing: row 0 keeps its hole at column 1
    // and column 0 the one at row 7. What is left is the 3 x 3 square, which fits nowhere.
    Drag(0, 0, 0);
    engine.StepFrames(20);
    ASSERT_TRUE(InState(Game().revive.get()));
    engine.StepFrames(30);
    // About 50 frames after the drop the sweep has reached this filled cell, while the game is not
    // yet reported as ended.
    EXPECT_EQ(view->board->ViewAt(2, 0)->Front()->color, view->board->ViewAt(2, 0)->Gray) << "sweep under way";
    // Five seconds at 60 frames a second, enough for the sweep and the unanswered revive to pass
    // into the end state.
    engine.StepFrames(60 * 5);
    EXPECT_TRUE(InState(Game().end.get()));
    EXPECT_EQ(Game().ended, puzzle::EndGame::OutOfMove);
    EXPECT_EQ(listener->ends, 1);
}

TEST_F(GameViewTest, ARestoredGameShowsItsSavedSlotsAndSkipsTheDeal) {
    Resume(SavedGame(kRowAlmostFull, {kSingle, kSquare, kSingle}, {false, false, true}));
    EXPECT_TRUE(InState(Game().playing.get()));
    EXPECT_EQ(Game().score, 40);
    EXPECT_EQ(Game().NextGeometricAt(1).values, kSquare);
    // The single cell has one view with the saved value 3, and the square counts four cells, so
    // the slots show the saved pieces and not a new deal.
    EXPECT_EQ(Slot(0).Views().size(), 1u);
    EXPECT_EQ(Slot(0).Views().front()->Value(), 3);
    EXPECT_EQ(Slot(1).Count(), 4);
    EXPECT_EQ(Slot(2).Owner().LocalScale().x, 0.0f) << "a placed slot stays hidden";
    // Column 6 is the last filled cell of the saved row 0 and column 7 is its hole.
    EXPECT_EQ(view->board->ViewAt(6, 0)->Value(), 2);
    EXPECT_EQ(view->board->ViewAt(7, 0)->Value(), 0);
}

TEST_F(GameViewTest, ADamagedSavedGameStartsANewGameInstead) {
    // Has to exist before Resume, since the message it looks for is logged while the saved game is
    // being read.
    log::Capture capture;
    // Only one slot is saved where a game has three, which makes the save incomplete although its
    // board is sound.
    auto saved = SavedGame(kRowAlmostFull, {kSingle}, {false});
    Resume(saved);
    EXPECT_TRUE(capture.Contains("is not a whole game"));
    EXPECT_TRUE(InState(Game().playing.get()));
    // The saved game has no second or third piece, so three pieces on offer can only come from a
    // new deal.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Game().NextGeometricAt(i).removed) << "a new deal";
    EXPECT_EQ(Game().score, 0);
    EXPECT_EQ(recorder->GetScore(), 0) << "the refused game's points are not taken";
}

// A restored position passes the same check as a deal: with every slot placed the next deal
// comes, with no piece that fits anywhere the game has run out of moves.
TEST_F(GameViewTest, ARestoredGameWithEverySlotPlacedGetsANewDeal) {
    // The pieces would fit on this board, but they are marked as placed and so do not count as
    // moves.
    Resume(SavedGame(kRowAlmostFull, {kSingle, kSquare, kSingle}, {true, true, true}));
    ASSERT_TRUE(InState(Game().playing.get()));
    EXPECT_EQ(Game().score, 40);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Game().NextGeometricAt(i).removed) << "slot " << i;
        EXPECT_EQ(Slot(i).Owner().LocalScale().x, 1.0f) << "slot " << i << " shows its new piece";
    }
}

TEST_F(GameViewTest, ARestoredGameWhosePiecesFitNowhereRunsOutOfMoves) {
    // Neither square fits into the diagonal holes. The single would, but its slot is already
    // placed, so it must not keep the game alive.
    Resume(SavedGame(kDiagonalHoles, {kBigSquare, kSquare, kSingle}, {false, false, true}));
    ASSERT_TRUE(InState(Game().revive.get()));
    EXPECT_EQ(Game().ended, puzzle::EndGame::OutOfMove);
    engine.StepFrames(60 * 6);
    EXPECT_TRUE(InState(Game().end.get()));
    EXPECT_EQ(listener->ends, 1);
    EXPECT_EQ(recorder->GetScore(), 40);
}

TEST_F(GameViewTest, TheCountdownHoldsWhileThePauseMenuIsOpenAndEndsTheTimedGame) {
    bool paused = true;
    // Stands in for the pause menu: the view asks this function, so changing the local variable
    // opens or closes the menu.
    view->isPaused = [&paused] { return paused; };
    Start(ModeArgument("faster"));
    EXPECT_FALSE(view->allowBackup);
    // Two seconds pass against a clock of one second, so a countdown that ran on during the pause
    // would have ended the game here.
    engine.StepFrames(120);
    EXPECT_FLOAT_EQ(Game().timeRemain, 1.0f);
    paused = false;
    // 70 frames are a little more than the one second left on the clock.
    engine.StepFrames(70);
    EXPECT_TRUE(InState(Game().end.get()));
    EXPECT_EQ(Game().ended, puzzle::EndGame::TimeOut);
    // The game is over, but the listener hears of it only after the message has stood for
    // kTimesUpSeconds; the step below converts that time into frames.
    EXPECT_EQ(listener->ends, 0) << "the board says so first";
    EXPECT_EQ(engine.Canvas().Find("GameView/Notice/Text")->GetComponent<platform::Text>()->text, EndView::kTimesUp);
    engine.StepFrames(static_cast<int>(EndView::kTimesUpSeconds * 60));
    EXPECT_EQ(listener->ends, 1);
}

// Takes every revive it is offered, as a player who watches the video would.
class TakesTheRevive : public IReviveDecision {
public:
    void OnReviveInitialized(puzzle::LattisGame&) override {}
    // Answers at once, inside the call, so the game goes on without a dialog.
    void Decide(ReviveView& view, puzzle::LattisGame&) override { view.Revive(); }
};

// A revived timed game plays on against its clock: from where it stood, or full again when the
// mode refills it at every deal (a revive is followed by one).
struct RevivedClockCase {
    const char* name;
    const char* modeId;
    // Whether the clock is expected to be back at 10 seconds after the revive, instead of where it
    // stood at the game over.
    bool refilled;
};

void PrintTo(const RevivedClockCase& c, std::ostream* os) { *os << c.name; }

class RevivedClockTest : public GameViewTest, public ::testing::WithParamInterface<RevivedClockCase> {};

TEST_P(RevivedClockTest, TheClockGoesOnAfterARevive) {
    TakesTheRevive decision;
    view->Owner().GetComponentInChildren<ReviveView>(true)->decision = &decision;
    Resume(SavedGame(kDiagonalHoles, {kSingle, kBigSquare, kSingle}, {false, false, true}, GetParam().modeId));
    // Lets about a second run off the clock before the last move.
    engine.StepFrames(60);
    Drag(0, 0, 0);
    for (int frame = 0; frame < 60 && !InState(Game().revive.get()); ++frame) engine.Step();
    ASSERT_TRUE(InState(Game().revive.get()));
    const float atGameOver = Game().timeRemain;
    // The clock must be clearly below 10 by now; otherwise a refilled clock and one that merely
    // goes on would look the same in the check after the revive.
    ASSERT_LT(atGameOver, 9.0f);

    for (int frame = 0; frame < 60 * 8 && !InState(Game().playing.get()); ++frame) engine.Step();
    ASSERT_TRUE(InState(Game().playing.get())) << "revived";
    const float afterRevive = Game().timeRemain;
    EXPECT_NEAR(afterRevive, GetParam().refilled ? 10.0f : atGameOver, 0.05f);
    // 60 frames are one second, so the clock must have lost one second, whichever value it started
    // from.
    engine.StepFrames(60);
    EXPECT_NEAR(Game().timeRemain, afterRevive - 1.0f, 0.05f) << "the countdown runs";

    // Nobody plays from here on. At most about 9 seconds are left, so 11 seconds of frames are
    // enough for the clock to run out.
    for (int frame = 0; frame < 60 * 11 && !InState(Game().end.get()); ++frame) engine.Step();
    EXPECT_TRUE(InState(Game().end.get()));
    EXPECT_EQ(Game().ended, puzzle::EndGame::TimeOut);
}

INSTANTIATE_TEST_SUITE_P(Modes, RevivedClockTest,
                         ::testing::Values(RevivedClockCase{"ClockNeverRefills", "limit", false},
                                           RevivedClockCase{"ClockRefillsAtEveryDeal", "refill", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameViewTest, APieceHeldWhenTheTimeRunsOutGoesBackToItsSlot) {
    Start(ModeArgument("faster"));
    const platform::Camera& camera = engine.MainCamera();
    platform::Vec2 finger = ScreenPointOf(camera, Slot(0).Owner());
    engine.PointerDown(finger);
    // The finger goes down 3 units a frame for 80 frames, longer than this mode's clock of one
    // second, so the time runs out while the piece is held.
    for (int frame = 0; frame < 80; ++frame) {
        finger.y -= 3;
        engine.PointerMove(finger);
        engine.Step();
    }
    ASSERT_TRUE(InState(Game().end.get()));
    // The finger lifts only after the game has ended. This late release must count neither as an
    // insert nor as a reject.
    engine.PointerUp(finger);
    engine.StepFrames(60);
    EXPECT_EQ(Slot(0).Owner().LocalPosition().Length(), 0.0f);
    EXPECT_EQ(listener->inserts, 0);
    EXPECT_EQ(listener->rejects, 0);
}

TEST_F(GameViewTest, ANewGameReplacesARunningOneMidAnimation) {
    Resume(SavedGame(kRowAlmostFull, {kSingle, kSquare, kSingle}, {false, false, true}));
    Drag(0, 7, 0);
    // Two frames after the drop, the clear of row 0 is still under way when the next game starts.
    engine.StepFrames(2);
    Start(ModeArgument("border"));
    EXPECT_TRUE(InState(Game().playing.get()));
    EXPECT_EQ(Game().score, 0);
    // -1 is the value of a blocked cell; finding it here shows that the board view belongs to the
    // new mode.
    EXPECT_EQ(view->board->ViewAt(3, 3)->Value(), -1) << "the ring board's blocked centre";
    engine.StepFrames(90);
    // Debris of the replaced game must not stay behind in the new one.
    EXPECT_EQ(ActiveChildren("DebrisLayer"), 0);
}

TEST_F(GameViewTest, TheAutoPlayerPlaysWholeGamesThroughThePointer) {
    auto& player = engine.Canvas().CreateChild("AutoPlayer").AddComponent<AutoPlayer>(engine);
    Start(ModeArgument("classic"));
    // Twenty seconds of play at 60 frames a second.
    engine.StepFrames(60 * 20);
    EXPECT_GE(player.MovesPlayed(), 10);
    // The player's own count has to match the inserts the listener heard, so a move that it only
    // believes it made would show up here.
    EXPECT_EQ(listener->inserts, player.MovesPlayed());
    EXPECT_EQ(listener->rejects, 0) << "every planned drop lands where it was aimed";
}

}  // namespace
}  // namespace blocks::board_view::testing
