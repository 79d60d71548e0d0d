#pragma once
// The game driver: shows the countdown of timed modes, keeps the saved unfinished game (saved
// on every entry into playing and into revive, erased at the end), and at the end submits the
// score and the new total, adds the game to the player's statistics and opens the game-over
// dialog.
#include <string>

#include "platform/routine/RoutineScheduler.h"
#include "puzzle/Game.h"
#include "puzzle_view/LattisListener.h"

namespace blocks::platform {
class SceneObject;
class Slider;
class Text;
}  // namespace blocks::platform

namespace blocks::listeners {

class IGameScreen;
class IScoreSubmitter;

class SinglePlayer : public puzzle_view::LattisListener, public puzzle::IGameListener {
public:
    static constexpr double kRestoreBoardSeconds = 0.5;

    // Set with the scene.
    IGameScreen* game = nullptr;
    IScoreSubmitter* leaderBoardSystem = nullptr;
    platform::SceneObject* _timer = nullptr;
    platform::Text* _txtTimeRemain = nullptr;
    platform::Slider* _sliderTime = nullptr;

    void SetupGame(board_view::LattisView& view) override;
    void EndGame(board_view::LattisView& view) override;

    void OnInitialized(puzzle::IGame&) override {}
    void OnStateEnter(puzzle::IGame& game, puzzle::IState& state) override;
    void OnStateUpdate(puzzle::IGame&, puzzle::IState&) override {}
    void OnStateFinish(puzzle::IGame&, puzzle::IState&, const puzzle::StateArgs&) override {}
    void OnExecute(puzzle::IGame&, puzzle::ICommand&) override {}

    bool IsCountdownRunning() const { return _routineTimer.IsRunning(); }

private:
    static platform::Routine ShowTimeRemain(SinglePlayer* self, int total);
    static platform::Routine EndRoutine(SinglePlayer* self);
    void SetupCountdown(const puzzle::LattisGame& lattis);
    void ShowTime(int total, float remaining);

    platform::RoutineHandle _routineTimer;
    int _shownSeconds = -1;
};

}  // namespace blocks::listeners
