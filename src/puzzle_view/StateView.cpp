/*
 * Pairs a pause with its release under one key; without a bound game, a release request does
 * nothing.
 */
#include "puzzle_view/StateView.h"

namespace blocks::puzzle_view {

void StateView::RequestNextState() {
    if (iGame) puzzle::CastTo<puzzle::BaseGame>(*iGame).UnPause(PAUSE_KEY);
}

void StateView::Enter(puzzle::IGame& game, puzzle::IState& state) {
    // Pause first, so that an OnEnter calling RequestNextState immediately finds the key held.
    puzzle::CastTo<puzzle::BaseGame>(game).Pause(PAUSE_KEY);
    OnEnter(game, state);
}

}  // namespace blocks::puzzle_view
