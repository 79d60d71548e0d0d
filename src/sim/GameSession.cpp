/*
 * Drives one game by alternating between the state machine and the built-in player. Entering a
 * state pauses the game through the listener; the loop in Play() then makes a move or declines a
 * revive if the state asks for it, and releases the pause. Moves, deal times and score gains build
 * up along the way, so a session is good for one Play().
 */
#include "sim/GameSession.h"

#include <algorithm>
#include <any>
#include <stdexcept>

#include "puzzle/Replay.h"
#include "sim/Player.h"
#include "sim/ThreadClock.h"

namespace blocks::sim {

namespace {
constexpr const char* kPauseKey = "PAUSE_BY_STATE_VIEW";

}  // namespace

GameSession::GameSession(int index, const puzzle::MasterMode& mode, Trace& trace, std::optional<std::uint64_t> seed)
    : _index(index), _trace(trace) {
    _game.masterMode = mode;
    // The seed has to be set before Play() initializes the game, or the first draws would not
    // follow from it.
    if (seed) _game.Seed(*seed);
    _game.AddListener(this);
}

GameResult GameSession::Play() {
    _trace.Start(_index, _game.masterMode);
    _game.Initialized();
    while (_game.CurrentState() != _game.end.get()) {
        if (_game.CurrentState() == _game.playing.get()) {
            PlayOneMove();
        } else if (_game.CurrentState() == _game.revive.get()) {
            puzzle::ReviveCommand decline(false);
            _game.Execute(decline);
        }
        _game.UnPause(kPauseKey);
    }
    _trace.End(_index, _game, _result.moves);
    _result.score = _game.score;
    _result.record = _game.record;
    return _result;
}

void GameSession::PlayOneMove() {
    std::optional<Move> move = ChooseMove(_game);
    if (!move) throw std::logic_error("the game waits for a move although no piece fits");
    // The trace and the cell count both need the piece in its slot, so they come before the
    // insert.
    _trace.Place(_index, move->slot, move->x, move->y, _game);
    const int cells = puzzle::PlacementScore(_game.NextGeometricAt(move->slot).values);
    puzzle::InsertCommand insert(move->slot, move->x, move->y);
    _game.Execute(insert);
    // One point per filled cell placed, as the score recorder counts it.
    _game.score += cells;
    ++_result.moves;
}

void GameSession::OnStateEnter(puzzle::IGame&, puzzle::IState& state) {
    _game.Pause(kPauseKey);
    // Read last, so that pausing is not timed as part of the deal.
    if (&state == _game.addGeometric.get()) _dealStarted = ThreadClock::NowMicros();
}

void GameSession::OnStateFinish(puzzle::IGame&, puzzle::IState& state, const puzzle::StateArgs& args) {
    if (&state == _game.addGeometric.get()) {
        // The clock is read before the trace is written, which keeps file output out of the deal
        // time.
        _result.dealMicros.push_back(ThreadClock::Elapsed(_dealStarted, ThreadClock::NowMicros()));
        _trace.Deal(_index, _game);
    } else if (&state == _game.cleanUp.get()) {
        const auto& result = std::any_cast<const puzzle::CleanUpResult&>(args.at(0));
        _game.score += result.GetScore();
        _trace.Clear(_index, result, _game);
    }
}

}  // namespace blocks::sim
