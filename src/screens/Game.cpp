/*
 * Runs one game screen from the deal to the way out. OnShow takes the game argument and
 * FinishShowing calls SetupGame, which deals from a seed already issued, from one requested from
 * the score service, or locally. The end of a game opens the FinishGame dialog, whose choices come
 * back as Reset or OnGotoHome, the same calls the pause menu's listener gets. Two flags, cleared
 * by each setup, keep an issued game from being submitted twice and the menu from opening after
 * the end.
 */
#include "screens/Game.h"

#include <optional>

#include "board_view/LattisView.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "data/records/LeaderboardRecords.h"
#include "gui/GUI.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "listeners/ScoreRecorder.h"
#include "listeners/SinglePlayer.h"
#include "log/Log.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "platform/ui/CanvasGroup.h"
#include "puzzle/Mode.h"
#include "screens/FinishGame.h"
#include "screens/HightScoreBinding.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"

namespace blocks::screens {

void Game::OnInject(const platform::Container& container) {
    BaseScene::OnInject(container);
    leaderBoardSystem = container.Find<leaderboard::LeaderBoardSubSystem>();
    if (singlePlayer) singlePlayer->leaderBoardSystem = leaderBoardSystem;
    // The countdown stands still while the pause menu is open or the app is in the background.
    if (_lattisView && _gui) {
        gui::GUI* gui = _gui;
        const platform::AppServices* app = container.Find<platform::AppServices>();
        // Captures the two pointers and not the screen. The GUI was checked above; the app
        // services may be missing, and then the open menu alone pauses.
        _lattisView->isPaused = [gui, app] {
            return gui->Showing<MenuInGame>() != nullptr || (app && app->IsPaused());
        };
    }
}

void Game::AddListener(puzzle_view::LattisListener& listener) {
    if (_lattisView) _lattisView->AddListener(listener);
}

void Game::OnShow(const base::Arguments& args) {
    BaseScene::OnShow(args);
    _argument = ShowingArg<std::optional<puzzle::GameArgument>>(0, puzzle::GameArgument::Default())
                    .value_or(puzzle::GameArgument::Default());
    const bool quad = data::Data::Get<puzzle::MasterMode>(ModeID()).Shape == puzzle::Shape::QUAD;
    if (borderMode) borderMode->alpha = quad ? 1.0f : 0.0f;
}

void Game::FinishShowing() {
    BaseScene::FinishShowing();
    // Dealt once the screen has finished showing; OnShow has set _argument by then.
    SetupGame();
}

void Game::SetupGame() {
    _scoreSubmitted = false;
    _gameOver = false;
    // Read before play starts, so a record set by this very game does not hide that it beat the
    // old one. It stays 0 when the mode has no record, which FinishGame takes as nothing to beat.
    _bestBefore = 0;
    if (const auto* blocks = data::Data::Get<data::UserBlocks>()) {
        for (const auto& record : blocks->Records) {
            if (record.modeId == ModeID()) _bestBefore = record.hightScore;
        }
    }
    if (!_lattisView) return;
    // Numbers the setups, so that a wait begun for an earlier one can tell it has been overtaken.
    const int setup = ++_setups;
    if (_argument.issued) {
        log::Info("Game {} dealt from the score service's seed", _argument.issued->gameId);
        StartGame(_argument.issued->gameId, _argument.issued->seed);
        return;
    }
    // A saved game keeps its own ticket; a tutorial counts nowhere.
    auto ticket = leaderBoardSystem && !_argument.backup && !_argument.tutorial
                      ? leaderBoardSystem->RequestGame(ModeID())
                      : nullptr;
    if (ticket) {
        StartRoutine(StartIssued(this, std::move(ticket), setup));
        return;
    }
    StartGame();
}

// Needs a board view: SetupGame returns before reaching any start without one. A local game is
// started without an id, and SubmitIssuedGame later skips it for that reason.
void Game::StartGame(const std::string& gameId, std::optional<std::uint64_t> seed) {
    _lattisView->Argument = _argument;
    _lattisView->InitGame(gameId, seed);
    if (_hightScoreBinding) _hightScoreBinding->SetModeId(ModeID());
}

// Dealt from the service's seed if it comes within the wait, else at once from a local one.
platform::Routine Game::StartIssued(Game* self, std::shared_ptr<leaderboard::GameTicket> ticket, int setup) {
    // Shared by both routines, so the timer can still write to it when the answer came first and
    // this routine has ended.
    auto late = std::make_shared<bool>(false);
    self->StartRoutine(WaitOutIssue(late));
    auto settled = [ticket, late] { return ticket->answered || *late; };
    co_await platform::WaitUntil{settled};
    // If setup 1 is still waiting when the player restarts, _setups becomes 2; the first wait then
    // ends here instead of dealing over the newer game.
    if (setup != self->_setups) co_return;
    // The id decides, not the answered flag: a wait that ran out and an answer without a game both
    // leave it empty, and both lead to a local deal.
    if (!ticket->gameId.empty()) {
        log::Info("Game {} dealt from the score service's seed", ticket->gameId);
        self->StartGame(ticket->gameId, ticket->seed);
    } else {
        log::Info("No game issued by the score service in time; this game counts on this device only");
        self->StartGame();
    }
}

platform::Routine Game::WaitOutIssue(std::shared_ptr<bool> late) {
    co_await platform::WaitSeconds{kIssueWaitSeconds};
    *late = true;
}

void Game::SubmitIssuedGame() {
    auto* lattis = _lattisView ? _lattisView->Game() : nullptr;
    // Without a recorded game that carries a service id there is nothing to submit.
    if (!leaderBoardSystem || !lattis || !lattis->recorded || lattis->record.gameId.empty()) return;
    const auto& record = lattis->record;
    leaderBoardSystem->SubmitGame({record.gameId, _argument.modeId, record.moves, record.revives, lattis->score});
}

void Game::OnClickMenu() {
    if (_gameOver) return;
    // The menu's callback holds the screen weakly, as it may run after the screen is gone.
    platform::Ref<Game> self(this);
    _gui->Show<MenuInGame>()->OnShow([self](MenuInGame* menu) { menu->SetListener(self.Get()); }, nullptr);
}

void Game::Reset() {
    // Raised before the argument is renewed and a new game set up, so handlers still see the game
    // being left.
    if (EventResetGame && _lattisView) EventResetGame(*_lattisView);
    _argument.Renew();
    SetupGame();
}

void Game::OnGotoHome() {
    if (EventGotoHome && _lattisView) EventGotoHome(*_lattisView);
    // Home is not opened here: hiding leads to FinishHiding, which calls PerformGotoHome.
    Hide();
}

void Game::FinishHiding() {
    PerformGotoHome();
    BaseScene::FinishHiding();
}

void Game::PerformGotoHome() {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    // Dropped before the score is added, so the total's save takes it along: a kill never finds
    // the game both counted and still open.
    if (blocks) blocks->backupGame.reset();
    // Meant for a game left midway. One that went through OpenFinishGame has the flag set and is
    // not submitted again.
    if (!_scoreSubmitted && leaderBoardSystem && scoreRecorder) {
        SubmitIssuedGame();
        leaderBoardSystem->SubmitScore(scoreRecorder->GetScore(), _argument.modeId);
    }
    if (blocks) blocks->CleanBackupGame();
    _gui->Show<Home>();
}

void Game::ShowLeaderBoard() {
    if (leaderBoardSystem) leaderBoardSystem->ShowLeaderBoard(ModeID());
}

void Game::OpenFinishGame(const puzzle::Grid& board, int score) {
    // A second call within the same setup opens the dialog again but does not resubmit the game.
    if (!_scoreSubmitted) SubmitIssuedGame();
    _scoreSubmitted = true;
    _gameOver = true;
    platform::Ref<Game> self(this);
    const puzzle::LattisGame* lattis = _lattisView ? _lattisView->Game() : nullptr;
    // FinishGame::OnShow reads these by position, so the order is fixed: board 0, score 1,
    // argument 2, previous best 3, tally 4.
    _gui->Show<FinishGame>(board, score, _argument, _bestBefore, lattis ? lattis->tally : puzzle::GameTally{})
        ->OnShow([self](FinishGame* dialog) { dialog->SetListener(self.Get()); }, nullptr);
}

void Game::EndGameOutOfMove() {
    // The end is requested as a command to the game itself, not by opening the dialog here.
    // Without a board view or a game nothing happens; EndGameTimeOut works the same way.
    puzzle::CheatEndGameCommand command;
    if (auto* lattis = _lattisView ? _lattisView->Game() : nullptr) lattis->Execute(command);
}

void Game::EndGameTimeOut() {
    puzzle::TimeOutCommand command;
    if (auto* lattis = _lattisView ? _lattisView->Game() : nullptr) lattis->Execute(command);
}

}  // namespace blocks::screens
