#pragma once
// Games of 300 placements, for timing the score service's replay of a reported game. They are
// played by the simulator's player, not by the code under test, taking every revive a generous
// mode allows; longer ones are cut at 300 placements, which still replay.
#include <any>
#include <stdexcept>
#include <vector>

#include "puzzle/Random.h"
#include "puzzle/Replay.h"
#include "sim/Player.h"

namespace blocks::bench {

inline constexpr size_t kMoves = 300;

inline puzzle::MasterMode Classic() {
    puzzle::MasterMode mode;
    mode.id = "classic";
    mode.Revive = puzzle::Revive{true, puzzle::kMaxRevives};
    return mode;
}

// The simulator's player on a game without views, scored as the game screen scores.
class LongPlayer : private puzzle::IGameListener {
public:
    puzzle::GameRecord Play(std::uint64_t seed) {
        puzzle::LattisGame game;
        game.masterMode = Classic();
        game.Seed(seed);
        game.AddListener(this);
        _game = &game;
        game.Initialized();
        while (game.CurrentState() != game.end.get() && game.record.MoveCount() < kMoves) {
            if (game.CurrentState() == game.revive.get()) {
                puzzle::ReviveCommand revive(static_cast<int>(game.record.revives.size()) < puzzle::kMaxRevives);
                game.Execute(revive);
                continue;
            }
            auto move = sim::ChooseMove(game);
            if (!move) throw std::logic_error("the game waits for a move although no piece fits");
            game.score += puzzle::PlacementScore(game.NextGeometricAt(move->slot).values);
            puzzle::InsertCommand insert(move->slot, move->x, move->y);
            game.Execute(insert);
        }
        return game.record;
    }

private:
    void OnInitialized(puzzle::IGame&) override {}
    void OnStateEnter(puzzle::IGame&, puzzle::IState&) override {}
    void OnStateUpdate(puzzle::IGame&, puzzle::IState&) override {}
    void OnStateFinish(puzzle::IGame&, puzzle::IState& state, const puzzle::StateArgs& args) override {
        if (&state == _game->cleanUp.get()) _game->score += std::any_cast<puzzle::CleanUpResult>(args.at(0)).GetScore();
    }
    void OnExecute(puzzle::IGame&, puzzle::ICommand&) override {}
    puzzle::LattisGame* _game = nullptr;
};

inline const std::vector<puzzle::GameRecord>& LongGames() {
    static const std::vector<puzzle::GameRecord> games = [] {
        std::vector<puzzle::GameRecord> found;
        for (std::uint64_t seed = 1; seed < 500 && found.size() < 8; ++seed) {
            puzzle::GameRecord record = LongPlayer().Play(seed);
            if (record.MoveCount() == kMoves) found.push_back(record);
        }
        if (found.empty()) throw std::runtime_error("the player made no game of 300 moves");
        return found;
    }();
    return games;
}

}  // namespace blocks::bench
