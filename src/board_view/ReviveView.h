#pragma once
// The views of the revive and end states. The revive view plays the out-of-moves moment, lets
// its decision choose between a revive and the end, and plays what follows. Without a decision
// installed (the revive offer and its dialog live with the advertising side), every game over
// ends as a declined revive does.
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "puzzle/LattisGame.h"
#include "puzzle_view/StateView.h"

namespace blocks::platform {
class Animator;
class Text;
}

namespace blocks::board_view {

class DropDownAnimation;
class LattisView;

class ReviveView;

// Decides, once the out-of-moves notice has been shown, whether the player is offered a revive;
// it ends by calling exactly one of view.Revive() and view.Cancel(), now or later.
class IReviveDecision {
public:
    virtual ~IReviveDecision() = default;
    virtual void OnReviveInitialized(puzzle::LattisGame& game) = 0;
    virtual void Decide(ReviveView& view, puzzle::LattisGame& game) = 0;
};

class ReviveView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::ReviveState> {
public:
    IReviveDecision* decision = nullptr;
    LattisView* gameView = nullptr;
    platform::Animator* notify = nullptr;
    platform::Text* txtNotify = nullptr;
    float timeNotifi = 3;
    DropDownAnimation* dropDownAnimation = nullptr;

    void Revive();
    void Cancel();

protected:
    void OnInitialized(puzzle::LattisGame& game) override;
    void OnEnter(puzzle::LattisGame& game, puzzle::ReviveState& state) override;
    void OnExecuteCommand(puzzle::LattisGame& game, puzzle::ReviveState& state,
                          puzzle::BaseCommand<puzzle::LattisGame>& command) override;

private:
    platform::Routine Routine_Anim();
    platform::Routine Routine_Revive();
    platform::Routine Routine_EndGame();
};

// Tells the listeners that the game has ended, once the game is not paused; a game whose time
// ran out first shows "Time's up!" on the board, so the game-over dialog does not come out of
// nowhere.
class EndView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::EndState> {
public:
    static constexpr const char* kTimesUp = "Time's up!";
    static constexpr const char* kTimesUpTrigger = "times_up";
    static constexpr float kTimesUpSeconds = 1.5f;

    LattisView* gameView = nullptr;
    platform::Animator* notify = nullptr;
    platform::Text* txtNotify = nullptr;

protected:
    void OnInitialized(puzzle::LattisGame& game) override;
    void OnEnter(puzzle::LattisGame& game, puzzle::EndState& state) override;
    void OnFinish(puzzle::LattisGame&, puzzle::EndState&, const puzzle::StateArgs&) override { RequestNextState(); }

private:
    void DispatchEndGame();
    platform::Routine Ending(bool timesUp);

    platform::RoutineHandle _ending;
};

}  // namespace blocks::board_view
