#include "listeners/SinglePlayer.h"

#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "data/records/StatisticsRecords.h"
#include "listeners/CountdownFormat.h"
#include "listeners/IGameScreen.h"
#include "listeners/IScoreSubmitter.h"
#include "platform/ui/Controls.h"
#include "log/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace blocks::listeners {

void SinglePlayer::SetupGame(board_view::LattisView& view) {
    gameView = &view;
    puzzle::LattisGame* lattis = Game();
    if (!lattis) return;
    SetupCountdown(*lattis);
    lattis->AddListener(this);
}

void SinglePlayer::SetupCountdown(const puzzle::LattisGame& lattis) {
    const auto& timer = lattis.masterMode.Timer;
    if (_timer) _timer->SetActive(timer.enable);
    if (_routineTimer.IsRunning()) StopRoutine(_routineTimer);
    _routineTimer = {};
    if (timer.enable) _routineTimer = StartRoutine(ShowTimeRemain(this, timer.sec));
}

platform::Routine SinglePlayer::ShowTimeRemain(SinglePlayer* self, int total) {
    self->_shownSeconds = -1;
    for (;;) {
        co_await platform::NextFrame{};
        if (auto* lattis = self->Game()) self->ShowTime(total, lattis->timeRemain);
    }
}

void SinglePlayer::ShowTime(int total, float remaining) {
    if (_sliderTime) _sliderTime->SetValue(total > 0 ? remaining / static_cast<float>(total) : 0.0f, false);
    // The text only changes once a second; rebuilding it every frame would allocate for nothing.
    const int seconds = static_cast<int>(remaining);
    if (seconds == _shownSeconds || !_txtTimeRemain) return;
    _shownSeconds = seconds;
    _txtTimeRemain->text = FormatTimeRemain(remaining);
}

void SinglePlayer::OnStateEnter(puzzle::IGame& iGame, puzzle::IState& state) {
    auto* lattis = dynamic_cast<puzzle::LattisGame*>(&iGame);
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!lattis || !blocks) return;
    const bool saving = gameView && gameView->allowBackup;
    // The game over is kept too: a game killed while its revive is offered or its video plays
    // reopens there, and is revived or ends (and counts) then.
    if ((&state == lattis->playing.get() || &state == lattis->revive.get()) && saving) {
        puzzle::LattisGame::RawData snapshot;
        snapshot.Copy(*lattis);
        blocks->BackupGame(std::move(snapshot));
    } else if (&state == lattis->end.get() || &state == lattis->revive.get()) {
        blocks->CleanBackupGame();
    }
}

void SinglePlayer::EndGame(board_view::LattisView&) { StartRoutine(EndRoutine(this)); }

platform::Routine SinglePlayer::EndRoutine(SinglePlayer* self) {
    puzzle::LattisGame* lattis = self->Game();
    if (!lattis || !self->game) co_return;
    const int score = lattis->score;
    const std::string mode = self->game->Argument().modeId;
    // The saved game leaves in the save that adds the score to the total, so that no kill finds
    // the game both counted and still open.
    if (auto* blocks = data::Data::Get<data::UserBlocks>()) blocks->backupGame.reset();
    if (self->leaderBoardSystem) {
        self->leaderBoardSystem->InternalSubmitScore(score, mode);
        self->leaderBoardSystem->IncreaseTotalScore(score);
    } else {
        log::Error("No leader board to submit the score {} of {}", score, mode);
    }
    if (auto* statistics = data::Data::Get<data::UserStatistics>()) {
        statistics->RecordGame(mode, score, lattis->tally, data::Data::Clock().Now());
    }
    self->game->OpenFinishGame(lattis->board.values, score);
    co_await platform::WaitSeconds{kRestoreBoardSeconds};
    if (self->gameView) self->gameView->board->Normal();
}

}  // namespace blocks::listeners
