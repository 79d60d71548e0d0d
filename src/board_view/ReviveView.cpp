/*
 * Plays the moments after the last move: the out-of-moves notice, the revive or the fall of the
 * blocks, and the end of the game. Entering the revive state starts a coroutine that shows the
 * notice and then asks the decision, which answers through Revive() or Cancel(). The answer goes
 * to the game as a command, and OnExecuteCommand picks the routine that plays it. Both of those
 * routines call RequestNextState() as their last step, after their waits.
 */
#include "board_view/ReviveView.h"

#include "board_view/BlockView.h"
#include "board_view/DropDownAnimation.h"
#include "board_view/LattisView.h"
#include "board_view/UnitView.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace blocks::board_view {

using puzzle::LattisGame;

void ReviveView::OnInitialized(LattisGame& game) {
    if (decision) decision->OnReviveInitialized(game);
}

void ReviveView::OnEnter(LattisGame&, puzzle::ReviveState&) { StartRoutine(Routine_Anim()); }

void ReviveView::Revive() {
    puzzle::ReviveCommand revive(true);
    if (LattisGame* game = Game()) game->Execute(revive);
}

void ReviveView::Cancel() {
    puzzle::ReviveCommand decline(false);
    if (LattisGame* game = Game()) game->Execute(decline);
}

void ReviveView::OnExecuteCommand(LattisGame&, puzzle::ReviveState&, puzzle::BaseCommand<LattisGame>& command) {
    auto* revive = dynamic_cast<puzzle::ReviveCommand*>(&command);
    if (!revive) return;
    StartRoutine(revive->IsRevive ? Routine_Revive() : Routine_EndGame());
}

platform::Routine ReviveView::Routine_Anim() {
    co_await gameView->board->OutOfMoveAnim();
    if (txtNotify) txtNotify->text = "Out of moves";
    if (notify) notify->SetTrigger("out_of_move");
    // A revive offer does not open over the pause menu.
    co_await LattisView::WaitUnpaused(gameView, timeNotifi);
    gameView->board->Normal();
    // Asked for after the waits, since the view may have no game by then; the routine then ends
    // without a decision.
    LattisGame* game = Game();
    if (!game) co_return;
    if (decision) {
        decision->Decide(*this, *game);
    } else {
        Cancel();
    }
}

platform::Routine ReviveView::Routine_Revive() {
    co_await platform::WaitSeconds{0.2};
    LattisGame* game = Game();
    if (!game) co_return;
    BlockView& board = *gameView->board;
    if (!game->revive->cleanUp.empty()) {
        for (const puzzle::Position& cell : game->revive->cleanUp) {
            UnitView* view = board.ViewAt(cell.x, cell.y);
            if (!view) continue;
            // The drop starts while the cell still shows its block, because SetUnit(0) switches
            // the picture off.
            if (dropDownAnimation) dropDownAnimation->Anim(*view);
            view->SetUnit(0);
        }
        // The drops start together in the loop, so one duration covers them; without an animation
        // the wait is 0 seconds.
        co_await platform::WaitSeconds{dropDownAnimation ? dropDownAnimation->Duration() : 0};
    }
    // The loop emptied only the views; the cells now take their values from the game's board.
    board.ChangeUnits(game->board.values);
    for (int i = 0; i < LattisGame::NUM_NEXT_BLOCK; ++i) {
        BlockView& slot = *gameView->nextBlocks[static_cast<std::size_t>(i)];
        slot.Setup(game->NextGeometricAt(i).values);
        slot.ForceCellSize(BlockView::kHide);
        slot.Show();
    }
    RequestNextState();
}

platform::Routine ReviveView::Routine_EndGame() {
    BlockView& board = *gameView->board;
    for (UnitView* view : board.Views()) {
        // Skips empty and blocked cells: a 3 drops and becomes 0, while a -1 keeps its lock.
        if (view->Value() <= 0) continue;
        if (dropDownAnimation) dropDownAnimation->Anim(*view);
        view->SetUnit(0);
    }
    co_await platform::WaitSeconds{dropDownAnimation ? dropDownAnimation->Duration() : 0};
    RequestNextState();
}

// A new game in the same view must not inherit the wait of the one before.
void EndView::OnInitialized(LattisGame&) { StopRoutine(_ending); }

void EndView::OnEnter(LattisGame& game, puzzle::EndState&) {
    // Ending() uses both notice parts unchecked, so a timeout lacking either one ends without the
    // notice.
    const bool timesUp = game.ended == puzzle::EndGame::TimeOut && notify && txtNotify;
    // With no notice and no pause there is nothing to wait for, so the listeners are told within
    // this call.
    if (!timesUp && !gameView->Paused()) return DispatchEndGame();
    _ending = StartRoutine(Ending(timesUp));
}

// The pause menu holds the end: the game-over dialog never opens over it, and "Time's up!"
// stays for its full time once play resumes.
platform::Routine EndView::Ending(bool timesUp) {
    if (timesUp) {
        txtNotify->text = kTimesUp;
        notify->SetTrigger(kTimesUpTrigger);
    }
    co_await LattisView::WaitUnpaused(gameView, timesUp ? kTimesUpSeconds : 0);
    DispatchEndGame();
}

void EndView::DispatchEndGame() {
    LattisView& view = *gameView;
    view.Dispatch([&view](puzzle_view::LattisListener& listener) { listener.EndGame(view); });
}

}  // namespace blocks::board_view
