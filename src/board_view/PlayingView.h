#pragma once
// The view of the playing state: picks which pieces can be lifted, previews where a dragged
// piece lands and what it would clear, turns an accepted drop into an insert command, plays the
// placement and its floating score, and counts down the time of timed modes.
#include <vector>

#include "board_view/BlockDraggable.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "puzzle/Geometric.h"
#include "puzzle/LattisGame.h"
#include "puzzle_view/StateView.h"

namespace blocks::gui {
class Pool;
}

namespace blocks::board_view {

class LattisView;
class ScoreEffect;
class UnitView;

class PlayingView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::PlayingState>,
                    public IBlockDraggableListener {
public:
    LattisView* _gameView = nullptr;
    gui::Pool* scoreEffectPool = nullptr;
    platform::SceneObject* scoreEffectLayer = nullptr;  // where the floating scores are drawn

    void BeginDrag(BlockView& block) override;
    void Dragging(BlockView& block) override;
    void Dropped(BlockView& block) override;

    void PredictCleanBlock(BlockView& snapBlock, int x, int y, bool canInsert);
    // A new game replaces the one this view plays: what it runs and shows for that game stops.
    virtual void LeaveGame() { StopAllRoutines(); }
    // Board cells whose preview overlay is on.
    const std::vector<UnitView*>& PredictedCells() const { return predictCleanUp; }

protected:
    void OnEnter(puzzle::LattisGame& game, puzzle::PlayingState& state) override;
    void OnExecuteCommand(puzzle::LattisGame& game, puzzle::PlayingState& state,
                          puzzle::BaseCommand<puzzle::LattisGame>& command) override;
    void OnFinish(puzzle::LattisGame& game, puzzle::PlayingState& state, const puzzle::StateArgs& args) override;

protected:
    // The game is in its playing state (drags outside it only go back to their slots).
    bool InPlay() const;

private:
    void ClearPrediction();
    int IndexOf(const BlockView& block) const;
    platform::Routine InsertBlock(puzzle::InsertCommand insert);
    void ShowScoreEffect(platform::Vec3 position, int score);
    platform::Routine PlayScoreEffect(ScoreEffect* effect, int score);
    platform::Routine CheatEndGame();
    platform::Routine UpdateTimeRemain();

    platform::RoutineHandle updateTimeRemain;
    int preSnapX = -1;
    int preSnapY = -1;
    puzzle::Geometric predictBoard;
    std::vector<UnitView*> predictCleanUp;
};

}  // namespace blocks::board_view
