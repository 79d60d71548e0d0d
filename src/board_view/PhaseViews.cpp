/*
 * Plays the phases between the player's moves and holds the game in each until RequestNextState is
 * called. Setup draws the board, from the saved game if there is one, and waits briefly; dealing
 * shows the slots and releases at once; clean-up empties the cleared cells and may wait for a word
 * of praise. Each path through an OnFinish leads to one RequestNextState, made directly or at the
 * end of the routine it starts, and a new path has to keep to that.
 */
#include "board_view/PhaseViews.h"

#include <any>
#include <memory>

#include "board_view/BlockView.h"
#include "board_view/DropDownAnimation.h"
#include "board_view/LattisView.h"
#include "log/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Animator.h"

namespace blocks::board_view {

using puzzle::LattisGame;

// ---- setup ------------------------------------------------------------------------------------

void SetupView::OnFinish(LattisGame& game, puzzle::SetupState&, const puzzle::StateArgs&) {
    LattisView& view = *gameView;
    RefuseUnplayableBackup();
    view.Dispatch([&view](puzzle_view::LattisListener& listener) { listener.SetupGame(view); });
    BlockView& board = *view.board;
    if (!board.Owner().ActiveSelf()) board.Owner().SetActive(true);
    // Has to come before the board is drawn: it fills the game that Setup reads its cells from.
    const bool resumed = RestoreBackup(game);
    board.Setup(game.board.values);
    board.TintRings(game.IsQuad());
    board.ChangeCellSize(BlockView::kNormal, -1);
    for (BlockView* slot : view.nextBlocks) slot->StartAtPosition();
    StartRoutine(AnimStart(resumed));
}

void SetupView::RefuseUnplayableBackup() {
    auto& backup = gameView->Argument.backup;
    if (!backup || backup->IsPlayable()) return;
    log::Error("Saved game of mode {} is not a whole game; a new game starts instead", backup->modeId);
    backup.reset();
}

bool SetupView::RestoreBackup(LattisGame& game) {
    const auto& backup = gameView->Argument.backup;
    if (!backup) return false;
    backup->Fill(game);
    // No deal of its own, but the same check a deal passes: a position with every slot placed
    // gets the next deal, one where no piece fits has run out of moves.
    game.setup->SetNextState(
        std::make_shared<puzzle::CleanUpNextState>(game.playing.get(), game.addGeometric.get(), game.revive.get()));
    return true;
}

platform::Routine SetupView::AnimStart(bool resumed) {
    co_await platform::WaitSeconds{0.1};
    // A resumed game starts without a deal, so the slots AddGeometricView would have shown are
    // shown here.
    if (resumed) gameView->ShowNextBlock();
    RequestNextState();
}

// ---- dealing ----------------------------------------------------------------------------------

void AddGeometricView::OnFinish(LattisGame&, puzzle::AddGeometricState&, const puzzle::StateArgs&) {
    _gameView->ShowNextBlock();
    RequestNextState();
}

// ---- clean-up ---------------------------------------------------------------------------------

const std::string& CleanUpView::TriggerFor(int num, const std::vector<std::string>& triggers) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    if (triggers.empty() || num <= 0) return kNone;
    // With the six entries of triggerShapeFulls, 2 gives the empty word, 3 gives "awesome", and 7
    // is held to index 5, "perfect".
    const std::size_t index = std::min(static_cast<std::size_t>(num), triggers.size() - 1);
    return triggers[index];
}

void CleanUpView::OnFinish(LattisGame& game, puzzle::CleanUpState&, const puzzle::StateArgs& args) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // argument is handled like a missing one.
    const auto* result = args.empty() ? nullptr : std::any_cast<puzzle::CleanUpResult>(&args[0]);
    if (!result) {
        RequestNextState();
        return;
    }
    gameView->Dispatch([result](puzzle_view::LattisListener& listener) { listener.OnCleanUp(*result); });
    if (!result->HasCollectBlock()) {
        RequestNextState();
        return;
    }
    BlockView& board = *gameView->board;
    const auto sources = board.FindBlock(*result);
    if (dropDownAnimation) dropDownAnimation->Anim(sources);
    board.AnimCollect(sources);
    // The result still belongs to the caller's args, so the routine takes its own copy to use
    // after this call returns.
    StartRoutine(WaitAnimCollect(*result, game.masterMode.Shape == puzzle::Shape::FULL));
}

platform::Routine CleanUpView::WaitAnimCollect(puzzle::CleanUpResult cleanUp, bool fullShape) {
    co_await platform::WaitSeconds{0.1};
    // Columns and rows add up: two columns and one row count as 3. In the ring game one ring
    // already earns a word.
    const int num = fullShape ? cleanUp.NumColFull() + cleanUp.NumRowFull() : cleanUp.NumQuadFull();
    co_await TriggerAnim(num, fullShape ? &triggerShapeFulls : &triggerShapeQuads);
    RequestNextState();
}

platform::Routine CleanUpView::TriggerAnim(int num, const std::vector<std::string>* triggers) {
    const std::string& trigger = TriggerFor(num, *triggers);
    // No word means no wait: with the default lists, two cleared lines hold the game for 0.1
    // seconds and three for 1.6.
    if (trigger.empty()) co_return;
    if (animator) animator->SetTrigger(trigger);
    co_await platform::WaitSeconds{1.5};
}

}  // namespace blocks::board_view
