#pragma once
// The game screen: hosts the game view, starts a game from its argument, listens to its two
// dialogs (pause menu and game-over) and goes home submitting the score and dropping the
// saved game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cstdint>
#include <optional>

#include "gui/BaseScene.h"
#include "platform/routine/Routine.h"
#include "listeners/IGameScreen.h"
#include "puzzle/GameArgument.h"
#include "screens/IMenuInGameListener.h"

namespace blocks::platform {
class CanvasGroup;
}

namespace blocks::board_view {
class LattisView;
}

namespace blocks::leaderboard {
class LeaderBoardSubSystem;
struct GameTicket;
}

namespace blocks::listeners {
class ScoreRecorder;
class SinglePlayer;
}  // namespace blocks::listeners

namespace blocks::puzzle_view {
class LattisListener;
}

namespace blocks::screens {

class HightScoreBinding;

class Game : public gui::BaseScene, public IMenuInGameListener, public listeners::IGameScreen {
public:

    // Set by the template.
    board_view::LattisView* _lattisView = nullptr;
    HightScoreBinding* _hightScoreBinding = nullptr;
    platform::CanvasGroup* borderMode = nullptr;
    listeners::ScoreRecorder* scoreRecorder = nullptr;
    listeners::SinglePlayer* singlePlayer = nullptr;
    // Hooks for the in-game tracker: run before a reset and before going home.
    ViewAction EventResetGame;
    ViewAction EventGotoHome;

    void OnInject(const platform::Container& container) override;

    // The game-event listeners in dispatch order: the score recorder, the game driver, then
    // the hooks that later subsystems (tracker, sounds, interstitials) add.
    void AddListener(puzzle_view::LattisListener& listener);

    const puzzle::GameArgument& Argument() const override { return _argument; }
    const std::string& ModeID() const { return _argument.modeId; }

    void OnShow(const base::Arguments& args) override;
    void FinishShowing() override;
    void FinishHiding() override;
    void OnBackKey() override { OnClickMenu(); }

    void SetupGame();
    void OnClickMenu();
    void Reset() override;
    void SkipTutorial() { Reset(); }
    void OnGotoHome() override;
    void ShowLeaderBoard() override;
    void PerformGotoHome();
    void OpenFinishGame(const puzzle::Grid& board, int score) override;
    void SetEndOfGameHooks(ViewAction beforeReset, ViewAction beforeGotoHome) override {
        EventResetGame = std::move(beforeReset);
        EventGotoHome = std::move(beforeGotoHome);
    }
    void EndGameOutOfMove();
    void EndGameTimeOut();

    // How long a new game waits for the score service's seed before it is dealt from its own
    // (frame time); such a game counts on this device only.
    static constexpr double kIssueWaitSeconds = 0.75;

private:
    static platform::Routine StartIssued(Game* self, std::shared_ptr<leaderboard::GameTicket> ticket, int setup);
    static platform::Routine WaitOutIssue(std::shared_ptr<bool> late);
    void StartGame(const std::string& gameId = {}, std::optional<std::uint64_t> seed = {});
    // The finished or abandoned game, with the score its moves made, sent to the service when
    // it was issued there.
    void SubmitIssuedGame();

    leaderboard::LeaderBoardSubSystem* leaderBoardSystem = nullptr;
    // Counts set-ups, so a seed that arrives for an earlier one starts nothing.
    int _setups = 0;
    puzzle::GameArgument _argument = puzzle::GameArgument::Default();
    // The running game's score has been submitted at its end; going home must not add it to
    // the total a second time.
    bool _scoreSubmitted = false;
    // The game-over dialog has been asked for (its window may still be loading): a pause menu
    // opened now would end up under it and outlive the game.
    bool _gameOver = false;
    // The mode's best when this game began, for the game-over dialog to tell a new best.
    int _bestBefore = 0;
};

}  // namespace blocks::screens
