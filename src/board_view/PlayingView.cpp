/*
 * Carries a turn from the choice of playable pieces to the request for the next state. OnEnter
 * enables the pieces that fit and listens to their drags; Dragging moves the snap piece and the
 * preview of what would clear; Dropped either executes an insert command or sends the piece back.
 * The command returns through OnExecuteCommand, which starts the routine that shows the placement
 * and then releases the state. In timed modes a countdown runs alongside, from OnEnter to
 * OnFinish, and ends play through a command of its own.
 */
#include "board_view/PlayingView.h"

#include <algorithm>

#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "board_view/ScoreEffect.h"
#include "board_view/UnitView.h"
#include "gui/Pool.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "puzzle/Logic.h"

namespace blocks::board_view {

using puzzle::LattisGame;

void PlayingView::OnEnter(LattisGame& game, puzzle::PlayingState&) {
    for (int i = 0; i < LattisGame::NUM_NEXT_BLOCK; ++i) {
        BlockView* view = _gameView->nextBlocks[static_cast<std::size_t>(i)];
        const puzzle::NextGeometric& piece = game.NextGeometricAt(i);
        if (!view || piece.removed) continue;
        // Each piece is tested alone against the board as it is now, so one that fits only after
        // another has been placed and cleared stays grey until play is entered again.
        const bool playable = puzzle::Logic::IsAvaliableNextPlay(game.board.values, {&piece.values}, game.masterMode.Shape);
        BlockDraggable* draggable = view->Draggable();
        if (draggable) draggable->SetEnable(playable);
        if (playable) {
            view->Normal();
            if (draggable) draggable->Listener = this;
        } else {
            view->Gray(1, false);
            if (draggable) draggable->Listener = nullptr;
        }
    }
    _gameView->snapBlock->SnapHide();
    if (game.masterMode.Timer.enable) updateTimeRemain = StartRoutine(UpdateTimeRemain());
}

void PlayingView::OnFinish(LattisGame& game, puzzle::PlayingState&, const puzzle::StateArgs&) {
    _gameView->snapBlock->SnapHide();
    for (BlockView* view : _gameView->nextBlocks) {
        view->Return();
        // No lifting while the other states play out; entering play again decides anew.
        if (BlockDraggable* draggable = view->Draggable()) draggable->SetEnable(false);
    }
    // The countdown is started afresh by the next OnEnter, so the states between two turns take
    // nothing off the player's time.
    if (game.masterMode.Timer.enable) StopRoutine(updateTimeRemain);
}

bool PlayingView::InPlay() const {
    LattisGame* game = Game();
    return game && game->CurrentState() == game->playing.get();
}

void PlayingView::BeginDrag(BlockView& block) {
    if (!InPlay()) return;
    BlockView& snap = *_gameView->snapBlock;
    // The snap piece takes on the dragged piece's cells here; the preview in PredictCleanBlock
    // reads them from it, so this must come before the first Dragging.
    snap.Setup(block.Blocks());
    snap.ChangeCellSize(BlockView::kNormal, 0);
}

void PlayingView::Dragging(BlockView& block) {
    if (!InPlay()) return;
    BlockView& board = *_gameView->board;
    int x = -1, y = -1;
    board.SnapOf(block, x, y);
    const bool canInsert = board.CanInsert(block);
    // The preview is updated on both paths, because a spot where the piece does not fit must also
    // switch off the highlight of the last one.
    PredictCleanBlock(*_gameView->snapBlock, x, y, canInsert);
    if (canInsert) {
        board.SnapBlock(*_gameView->snapBlock, x, y);
    } else {
        _gameView->snapBlock->SnapHide();
    }
}

void PlayingView::ClearPrediction() {
    for (UnitView* cell : predictCleanUp) cell->RestoreFontColor();
    predictCleanUp.clear();
}

void PlayingView::PredictCleanBlock(BlockView& snapBlock, int x, int y, bool canInsert) {
    if (!canInsert) {
        // Forgetting the last spot makes a return to it count as new: going from (2, 3) to a spot
        // that does not fit and back to (2, 3) builds the preview again. Dropped relies on this
        // too, so the next piece never inherits the spot of the one before.
        preSnapX = preSnapY = -1;
        ClearPrediction();
        return;
    }
    // Drag events over an unchanged spot stop here, which spares a trial insert and a search of
    // the board for each of them.
    if (x == preSnapX && y == preSnapY) return;
    LattisGame* game = Game();
    if (!game) return;
    preSnapX = x;
    preSnapY = y;
    predictBoard.values = game->board.values;
    // The trial insert goes into predictBoard rather than the game's own board; only the cells it
    // would clear are then looked up on the visible board.
    puzzle::Logic::Insert(predictBoard.values, snapBlock.Blocks(), x, y);
    puzzle::CleanUpResult result;
    if (game->IsQuad()) {
        result.quads.emplace();
        puzzle::Logic::CollectQuad(predictBoard.values, *result.quads);
    } else {
        result.colums.emplace();
        result.rows.emplace();
        puzzle::Logic::Collect(predictBoard.values, *result.colums, *result.rows);
    }
    // The old highlight goes before the list is replaced, since ClearPrediction restores just the
    // cells in the list; the other order would leave earlier cells coloured.
    ClearPrediction();
    if (!result.HasCollectBlock()) return;
    predictCleanUp = _gameView->board->FindBlock(result);
    for (UnitView* cell : predictCleanUp) cell->SetFontColor(cell->Value());
}

int PlayingView::IndexOf(const BlockView& block) const {
    for (std::size_t i = 0; i < _gameView->nextBlocks.size(); ++i) {
        if (_gameView->nextBlocks[i] == &block) return static_cast<int>(i);
    }
    // Dropped treats -1, a block that is in no slot, as a rejected drop.
    return -1;
}

void PlayingView::Dropped(BlockView& block) {
    BlockView& board = *_gameView->board;
    int x = -1, y = -1;
    board.SnapOf(block, x, y);
    // Passing false clears the highlight whatever becomes of the drop. The spot was read above
    // while the block is still where it was let go, before Return can move it.
    PredictCleanBlock(*_gameView->snapBlock, x, y, false);
    if (!InPlay()) {
        // Held on past the end of play (a time-out during the drag): just back to the slot.
        block.Return();
        return;
    }
    const int index = IndexOf(block);
    if (index >= 0 && board.CanInsert(block)) {
        puzzle::InsertCommand insert(index, x, y);
        // The snap piece is not hidden on this path; OnFinish does that when the state ends.
        Game()->Execute(insert);
        return;
    }
    block.Return();
    _gameView->snapBlock->SnapHide();
    LattisView& view = *_gameView;
    _gameView->Dispatch([&view](puzzle_view::LattisListener& listener) { listener.OnRejectInsertCommand(view); });
}

void PlayingView::OnExecuteCommand(LattisGame&, puzzle::PlayingState&, puzzle::BaseCommand<LattisGame>& command) {
    if (auto* insert = dynamic_cast<puzzle::InsertCommand*>(&command)) {
        _gameView->Dispatch([insert](puzzle_view::LattisListener& listener) { listener.InsertCommand(*insert); });
        StartRoutine(InsertBlock(*insert));
        return;
    }
    if (dynamic_cast<puzzle::CheatEndGameCommand*>(&command)) {
        StartRoutine(CheatEndGame());
        return;
    }
    // A time-out has no placement to show, so it moves on without the short wait of the other two
    // commands.
    if (dynamic_cast<puzzle::TimeOutCommand*>(&command)) RequestNextState();
}

// The command is taken by value because the routine outlives the call that started it, and the
// command Dropped executes is a local variable there.
platform::Routine PlayingView::InsertBlock(puzzle::InsertCommand insert) {
    BlockView& placed = *_gameView->nextBlocks[static_cast<std::size_t>(insert.IndexBlock)];
    const platform::Vec3 dropped = placed.Owner().WorldPosition();
    _gameView->board->Refesh();
    placed.Hide();
    // The score is forecast from the game while the full lines are still uncleared, so the number
    // floats up where the piece was dropped, before the clean-up state begins.
    if (LattisGame* game = Game()) ShowScoreEffect(dropped, game->PredictCleanUp().GetScore());
    co_await platform::WaitSeconds{0.1};
    RequestNextState();
}

void PlayingView::ShowScoreEffect(platform::Vec3 position, int score) {
    // Tutorials turn allowCountingScore off, so their placements show no number, nor does a
    // placement that scores nothing.
    if (score <= 0 || !scoreEffectPool || !_gameView->allowCountingScore) return;
    ScoreEffect* effect = scoreEffectPool->GetObject<ScoreEffect>();
    if (!effect) return;
    platform::SceneObject& object = effect->Owner();
    if (scoreEffectLayer) object.SetParent(*scoreEffectLayer, false);
    object.SetWorldPosition(position);
    // Run by the effect itself, so a new game replacing this one does not strand it on screen.
    effect->StartRoutine(PlayScoreEffect(effect, score));
}

platform::Routine PlayingView::PlayScoreEffect(ScoreEffect* effect, int score) {
    co_await effect->Show(score);
    scoreEffectPool->Recycle(*effect);
}

platform::Routine PlayingView::CheatEndGame() {
    _gameView->board->Refesh();
    co_await platform::WaitSeconds{0.1};
    RequestNextState();
}

platform::Routine PlayingView::UpdateTimeRemain() {
    while (true) {
        // Waiting comes first, so the frame in which play is entered costs no time.
        co_await platform::NextFrame{};
        LattisGame* game = Game();
        if (!game || game->ended != puzzle::EndGame::None) co_return;
        if (_gameView->Paused()) continue;
        // The tally gets no more than the time that was left: with 0.01 s remaining and a frame of
        // 0.016 s, secondsPlayed grows by 0.01 while timeRemain drops to about -0.006, which
        // triggers the time-out below.
        const float step = std::min(GetScene()->Time().deltaTime, std::max(game->timeRemain, 0.0f));
        game->timeRemain -= GetScene()->Time().deltaTime;
        game->tally.secondsPlayed += step;
        if (game->timeRemain <= 0) {
            puzzle::TimeOutCommand timeOut;
            game->Execute(timeOut);
        }
    }
}

}  // namespace blocks::board_view
