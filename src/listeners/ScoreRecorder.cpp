/*
 * Keeps the running score in step with the game. Placements and clears both go through
 * IncrementScore, which writes the new total into the game at once and lets a tween bring the text
 * up to it. The best score is compared and saved when that tween completes, not when the points
 * are earned. SetupGame has to come first, because increments are dropped while gameView is null.
 */
#include "listeners/ScoreRecorder.h"

#include <limits>
#include <string>

#include "board_view/LattisView.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/Text.h"

namespace blocks::listeners {

namespace {

int FilledCells(const puzzle::Grid& piece) {
    int filled = 0;
    for (int y = 0; y < piece.Rows(); ++y) {
        for (int x = 0; x < piece.Columns(); ++x) filled += piece.At(x, y) > 0 ? 1 : 0;
    }
    return filled;
}

}  // namespace

void ScoreRecorder::SetupGame(board_view::LattisView& view) {
    gameView = &view;
    const auto& backup = view.Argument.backup;
    if (backup) {
        SetScore(backup->score);
    } else if (auto* game = Game()) {
        SetScore(game->score);
    } else {
        SetScore(0);
    }
}

void ScoreRecorder::SetScore(int score) {
    // A count-up still running would go on writing values of the old score over the new text.
    if (animation.IsActive()) animation.Kill();
    _score = score;
    Show(score);
}

void ScoreRecorder::InsertCommand(const puzzle::InsertCommand& command) {
    auto* game = Game();
    if (!game) return;
    IncrementScore(FilledCells(game->NextGeometricAt(command.IndexBlock).values));
}

void ScoreRecorder::OnCleanUp(const puzzle::CleanUpResult& result) { IncrementScore(result.GetScore()); }

void ScoreRecorder::IncrementScore(int amount) {
    if (!gameView || !gameView->allowCountingScore) return;
    auto* game = Game();
    const int previous = _score;
    // The room left is compared before adding, because the sum itself could overflow: with
    // 2147483600 points and an amount of 100, only 47 fit, so the score stops at 2147483647.
    _score = amount > std::numeric_limits<int>::max() - previous ? std::numeric_limits<int>::max() : previous + amount;
    if (game) game->score = _score;
    Show(previous);
    // The older count-up is completed first, so its target is still checked against the best
    // score.
    if (animation.IsActive()) animation.Complete();
    animation = platform::TweenValue(*this, Owner(), static_cast<float>(previous), static_cast<float>(_score),
                                     kCountUpSeconds, [this](float value) { Show(static_cast<int>(value)); })
                    .OnComplete([this, target = _score] { OnCountUpComplete(target); });
}

// Runs with the value the count-up was started with, also when a newer score cut it short.
void ScoreRecorder::OnCountUpComplete(int target) {
    Show(target);
    auto* game = Game();
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!game || !blocks) return;
    const std::string& modeId = game->masterMode.Id();
    if (blocks->HightScore(modeId) < target) {
        blocks->SetHightScore(modeId, target);
        data::Save(*blocks);
    }
}

void ScoreRecorder::Show(int score) {
    if (_txtScore) _txtScore->text = std::to_string(score);
}

}  // namespace blocks::listeners
