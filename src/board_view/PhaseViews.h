#pragma once
// The views of the start, setup, dealing and clean-up states: each decides how long its phase
// stays on screen before it releases the game.
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "puzzle/LattisGame.h"
#include "puzzle_view/StateView.h"

namespace blocks::platform {
class Animator;
}

namespace blocks::board_view {

class DropDownAnimation;
class LattisView;

class StartView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::StartState> {
protected:
    void OnFinish(puzzle::LattisGame&, puzzle::StartState&, const puzzle::StateArgs&) override { RequestNextState(); }
};

class SetupView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::SetupState> {
public:
    LattisView* gameView = nullptr;

protected:
    void OnFinish(puzzle::LattisGame& game, puzzle::SetupState& state, const puzzle::StateArgs& args) override;

private:
    // Drops the argument's saved game when it cannot be played, before any listener reads it.
    void RefuseUnplayableBackup();
    // Fills the new game from the argument's saved game; false when there is none.
    bool RestoreBackup(puzzle::LattisGame& game);
    platform::Routine AnimStart(bool resumed);
};

class AddGeometricView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::AddGeometricState> {
public:
    LattisView* _gameView = nullptr;

protected:
    void OnFinish(puzzle::LattisGame& game, puzzle::AddGeometricState& state, const puzzle::StateArgs& args) override;
};

class CleanUpView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::CleanUpState> {
public:
    static constexpr const char* None = "";
    static constexpr const char* Awesome = "awesome";
    static constexpr const char* Incredible = "incredible";
    static constexpr const char* Perfect = "perfect";

    LattisView* gameView = nullptr;
    platform::Animator* animator = nullptr;
    DropDownAnimation* dropDownAnimation = nullptr;
    std::vector<std::string> triggerShapeFulls{None, None, None, Awesome, Incredible, Perfect};
    std::vector<std::string> triggerShapeQuads{None, Awesome, Incredible, Perfect};

    // The word for a count of cleared lines or rings; the last entry at or beyond the end.
    static const std::string& TriggerFor(int num, const std::vector<std::string>& triggers);

protected:
    void OnFinish(puzzle::LattisGame& game, puzzle::CleanUpState& state, const puzzle::StateArgs& args) override;

private:
    platform::Routine WaitAnimCollect(puzzle::CleanUpResult cleanUp, bool fullShape);
    platform::Routine TriggerAnim(int num, const std::vector<std::string>* triggers);
};

}  // namespace blocks::board_view
