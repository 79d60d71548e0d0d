#pragma once
// The puzzle's game view: creates each new game, owns the board, slot and snap views and the
// state views, switches between normal and tutorial play and holds the game-event listeners.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/routine/Routine.h"
#include "puzzle/GameArgument.h"
#include "puzzle/LattisGame.h"
#include "puzzle_view/LattisListener.h"
#include "puzzle_view/StateView.h"

namespace blocks::platform {
class SceneObject;
class Text;
}

namespace blocks::analytics {
class Analytics;
}

namespace blocks::board_view {

class BlockView;
class PlayingView;

class LattisView : public puzzle_view::BaseGameView<puzzle::LattisGame> {
public:
    BlockView* board = nullptr;
    std::array<BlockView*, puzzle::LattisGame::NUM_NEXT_BLOCK> nextBlocks{};
    BlockView* snapBlock = nullptr;
    PlayingView* _playingView = nullptr;
    // The tutorial's playing view, when the tutorial is installed; tutorial games are played
    // as normal games without one.
    PlayingView* _playingViewTutorial = nullptr;
    platform::Text* txtTutorialDesc = nullptr;
    platform::SceneObject* tutorialGroup = nullptr;
    platform::SceneObject* trophyGroup = nullptr;

    puzzle::GameArgument Argument = puzzle::GameArgument::Default();
    bool allowBackup = false;
    bool allowCountingScore = true;
    bool dirtySetupNormal = false;

    analytics::Analytics* _analytics = nullptr;  // the tutorial's start and finish events

    // Asked by the countdown each frame: the game is paused (its pause menu is open, or the
    // app is in the background).
    std::function<bool()> isPaused;

    const std::string& modeId() const { return Argument.modeId; }

    void OnInject(const platform::Container& container) override;

    void AddListener(puzzle_view::LattisListener& listener);
    void RemoveListener(puzzle_view::LattisListener& listener);
    const puzzle_view::LattisListeners& Listeners() const { return _listeners; }
    template <class Action>
    void Dispatch(Action&& action) {
        puzzle_view::LattisListenerExt::Dispatch(_listeners, std::forward<Action>(action));
    }

    // A new game of Argument's mode replaces the running one; dealt from the score service's
    // seed under its ticket when given one, else from a seed of its own.
    void InitGame(const std::string& gameId = {}, std::optional<std::uint64_t> seed = {});
    void SetupNormal();
    void SetupTutorial();
    void FinishTutorial();
    // Logs "tutorial_{id}_start" or "..._finish" unless the tutorial was asked for from a menu.
    void SentLogTutorial(const std::string& mode, bool begin);
    // Shows the dealt pieces: each slot set up with its piece, placed ones hidden.
    void ShowNextBlock();
    bool Paused() const { return isPaused && isPaused(); }
    // Waits until `seconds` of the frame clock have passed with the game not paused, and ends
    // on a frame when it is not: what a game does at its end waits for the pause menu.
    static platform::Routine WaitUnpaused(LattisView* view, double seconds);

protected:
    void OnStateEnter(puzzle::LattisGame& game, puzzle::IState& state) override;

private:
    void StopPresenting();
    void HandBackPlaying();

    std::unique_ptr<puzzle::LattisGame> _game;
    // The game replaced last, kept one game longer in case it is still unwinding a call.
    std::unique_ptr<puzzle::LattisGame> _retired;
    puzzle_view::LattisListeners _listeners;
};

}  // namespace blocks::board_view
