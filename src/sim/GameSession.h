#pragma once
// Plays one game of a mode to its end with the built-in player, pacing the game the way the
// state views do: every state entry holds the game until the session has looked at it.
#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/LattisGame.h"
#include "sim/Trace.h"

namespace blocks::sim {

struct GameResult {
    int score = 0;
    int moves = 0;
    std::vector<double> dealMicros;  // CPU time of each deal, in order
    puzzle::GameRecord record;       // what replays the game
};

class GameSession : public puzzle::IGameListener {
public:
    // The game draws its seed from the process-wide generator unless one is given.
    GameSession(int index, const puzzle::MasterMode& mode, Trace& trace, std::optional<std::uint64_t> seed = {});
    GameResult Play();

    void OnInitialized(puzzle::IGame&) override {}
    void OnStateEnter(puzzle::IGame& game, puzzle::IState& state) override;
    void OnStateUpdate(puzzle::IGame&, puzzle::IState&) override {}
    void OnStateFinish(puzzle::IGame& game, puzzle::IState& state, const puzzle::StateArgs& args) override;
    void OnExecute(puzzle::IGame&, puzzle::ICommand&) override {}

private:
    void PlayOneMove();

    int _index;
    Trace& _trace;
    puzzle::LattisGame _game;
    GameResult _result;
    double _dealStarted = 0;  // thread CPU time, microseconds
};

}  // namespace blocks::sim
