#pragma once
// Keeps the running game's tally (pieces placed, lines cleared, clearing streaks) in the game
// object, where the saved game takes it along. Like the score, the tutorial's steps count nothing.
#include "puzzle_view/LattisListener.h"

namespace blocks::listeners {

class TallyRecorder : public puzzle_view::LattisListener {
public:
    void InsertCommand(const puzzle::InsertCommand& command) override;
    void OnCleanUp(const puzzle::CleanUpResult& result) override;

private:
    puzzle::GameTally* Counting() const;
};

}  // namespace blocks::listeners
