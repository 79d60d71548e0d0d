#pragma once
// Plays a recorded game again on the puzzle core alone, from its seed, under a mode's rules,
// scoring as the score recorder does: one point per filled cell placed, then each clear.
// A record that could not have been played is refused with the reason.
#include <optional>
#include <string>

#include "puzzle/GameRecord.h"
#include "puzzle/LattisGame.h"
#include "puzzle/Mode.h"

namespace blocks::puzzle {

// One point per filled cell of a placed piece.
int PlacementScore(const Grid& piece);
// The most revives one game of the mode may take.
int RevivesAllowed(const MasterMode& mode);

struct ReplayResult {
    std::optional<std::string> refusal;  // set when the record cannot have been played
    int score = 0;
    int placements = 0;
    // How often a timed mode's clock went back to full (new deals or clears, by its rule).
    int timerRestarts = 0;
    bool over = false;  // ran out of moves with no revive taken; nothing more can be played
};

class GameReplay : private IGameListener {
public:
    GameReplay(const MasterMode& mode, const GameRecord& record);
    GameReplay(const GameReplay&) = delete;
    GameReplay& operator=(const GameReplay&) = delete;

    // Plays every placement and revive of the record; false when one could not be made.
    bool Run();
    const ReplayResult& Result() const { return _result; }
    const LattisGame& Game() const { return _game; }
    // The game stands where the snapshot shows it: board, slots and score.
    bool Reached(const LattisGame::RawData& snapshot) const;

private:
    bool Refuse(std::string reason);
    bool Place(size_t index);
    bool OutOfMoves();

    void OnInitialized(IGame&) override {}
    void OnStateEnter(IGame&, IState&) override {}
    void OnStateUpdate(IGame&, IState&) override {}
    void OnStateFinish(IGame& game, IState& state, const StateArgs& args) override;
    void OnExecute(IGame&, ICommand&) override {}

    const GameRecord& _record;
    LattisGame _game;
    ReplayResult _result;
    size_t _nextRevive = 0;
    int _deals = 0;
};

ReplayResult Replay(const MasterMode& mode, const GameRecord& record);

}  // namespace blocks::puzzle
