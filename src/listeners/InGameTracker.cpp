/*
 * Counts the blocks and clears of one game and logs its start and end. SetupGame resets the counts
 * and hooks into the screen; the end is then reported by EndGame, or by a hook when the player
 * restarts or goes home first.
 */
#include "listeners/InGameTracker.h"

#include "ads/UserAdsPolicy.h"
#include "analytics/Analytics.h"
#include "board_view/LattisView.h"
#include "data/json/Json.h"
#include "listeners/IGameScreen.h"
#include "listeners/ScoreRecorder.h"
#include "platform/di/Container.h"

namespace blocks::listeners {

void InGameTracker::OnInject(const platform::Container& container) {
    LattisListener::OnInject(container);
    _analytics = container.Find<analytics::Analytics>();
}

void InGameTracker::SetupGame(board_view::LattisView& view) {
    numBlockPlayed = 0;
    gameView = &view;
    numCleanUp = 0;
    // Needed for each game, since EndGame takes the hooks away.
    SetScreenHooks(true);
    puzzle::LattisGame* game = Game();
    if (_analytics && game) _analytics->LogEvent("new_game", {{"id", game->masterMode.id}});
    ads::UserAdsPolicy::AdvanceCounter(&data::UserAds::newgameCount, "new_game", _analytics);
}

void InGameTracker::InsertCommand(const puzzle::InsertCommand&) { ++numBlockPlayed; }

void InGameTracker::OnCleanUp(const puzzle::CleanUpResult& result) {
    // Counts cleared areas, not moves: a placement that fills one row and one column adds 2.
    numCleanUp += result.NumColFull() + result.NumRowFull() + result.NumQuadFull();
}

void InGameTracker::EndGame(board_view::LattisView&) {
    // Removed first, so that restarting or going home after a finished game does not log a second
    // end.
    SetScreenHooks(false);
    if (puzzle::LattisGame* game = Game()) TrackEnd(std::string(json::EnumName(game->ended)));
}

void InGameTracker::SetScreenHooks(bool registered) {
    if (!SceneGame) return;
    if (!registered) {
        SceneGame->SetEndOfGameHooks(nullptr, nullptr);
        return;
    }
    SceneGame->SetEndOfGameHooks([this](board_view::LattisView&) { TrackEnd("renew_game"); },
                                 [this](board_view::LattisView&) { TrackEnd("goto_home"); });
}

// The recorder's score is preferred, with the game's own as the fallback. The end-of-game counter
// advances even when there is no analytics or no game to log.
void InGameTracker::TrackEnd(const std::string& reason) {
    puzzle::LattisGame* game = Game();
    if (_analytics && game) {
        _analytics->LogEvent("end_game", {{"id", game->masterMode.id},
                                          {"reason", reason},
                                          {"score", scoreRecorder ? scoreRecorder->GetScore() : game->score},
                                          {"block_played", numBlockPlayed},
                                          {"number_cleanup", numCleanUp}});
    }
    ads::UserAdsPolicy::AdvanceCounter(&data::UserAds::endgameCount, "end_game", _analytics);
}

}  // namespace blocks::listeners
