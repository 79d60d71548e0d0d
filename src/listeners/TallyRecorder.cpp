/*
 * Passes placements and clean-up results on to the running game's tally.
 */
#include "listeners/TallyRecorder.h"

#include "board_view/LattisView.h"

namespace blocks::listeners {

puzzle::GameTally* TallyRecorder::Counting() const {
    puzzle::LattisGame* game = Game();
    // Null tells both callers to skip: there is no game, or its view counts no score.
    if (!game || !gameView->allowCountingScore) return nullptr;
    return &game->tally;
}

void TallyRecorder::InsertCommand(const puzzle::InsertCommand&) {
    if (auto* tally = Counting()) tally->CountPlacement();
}

void TallyRecorder::OnCleanUp(const puzzle::CleanUpResult& result) {
    if (auto* tally = Counting()) tally->CountCleanUp(result);
}

}  // namespace blocks::listeners
