/*
 * Drives a game core through a record's placements and revives, checking each against the state
 * the core is in. The constructor registers as listener before Run starts the game, so callbacks
 * during play can add clear scores and timer restarts to the result. Place and OutOfMoves execute
 * the commands, and the first mismatch stops the run with its reason stored. Counters are not
 * reset, so one object serves one Run.
 */
#include "puzzle/Replay.h"

#include <any>

namespace blocks::puzzle {

int PlacementScore(const Grid& piece) {
    int cells = 0;
    for (int y = 0; y < piece.Rows(); ++y) {
        for (int x = 0; x < piece.Columns(); ++x) cells += piece.At(x, y) > 0 ? 1 : 0;
    }
    return cells;
}

int RevivesAllowed(const MasterMode& mode) { return mode.Revive && mode.Revive->enable ? mode.Revive->count : 0; }

// The record is held by reference and must outlive this object.
GameReplay::GameReplay(const MasterMode& mode, const GameRecord& record) : _record(record) {
    _game.masterMode = mode;
    _game.Seed(record.seed);
    _game.AddListener(this);
}

bool GameReplay::Run() {
    // Three numbers make one placement, so a list of 7 is refused before anything is played.
    if (_record.moves.size() % 3 != 0) return Refuse("the moves are not whole placements");
    if (static_cast<int>(_record.revives.size()) > RevivesAllowed(_game.masterMode))
        return Refuse("more revives than the mode allows");
    _game.Initialized();
    size_t next = 0;
    while (true) {
        IState* state = _game.CurrentState();
        if (state == _game.revive.get()) {
            if (!OutOfMoves()) return false;
        } else if (state == _game.playing.get()) {
            // A revive entry is the number of placements made before it: entry 5 needs the game
            // out of moves once five are placed. This comes before the break so that an entry
            // equal to the full move count gets this reason too.
            if (_nextRevive < _record.revives.size() && _record.revives[_nextRevive] == static_cast<int>(next))
                return Refuse("revive " + std::to_string(_nextRevive + 1) + " was taken while a piece still fitted");
            if (next == _record.MoveCount()) break;
            if (!Place(next++)) return false;
        } else {
            break;  // the end
        }
    }
    if (next < _record.MoveCount())
        return Refuse("placement " + std::to_string(next + 1) + " comes after the game ended");
    if (_nextRevive < _record.revives.size())
        return Refuse("revive " + std::to_string(_nextRevive + 1) + " was never reached");
    _result.over = _game.CurrentState() == _game.end.get();
    return true;
}

bool GameReplay::Reached(const LattisGame::RawData& snapshot) const {
    if (_game.CurrentState() != _game.playing.get() || _game.score != snapshot.score) return false;
    if (!(_game.board.values == snapshot.board.values) || snapshot.nextGeometrics.size() != _game.nextGeometrics.size())
        return false;
    for (size_t i = 0; i < _game.nextGeometrics.size(); ++i) {
        const NextGeometric& own = _game.nextGeometrics[i];
        const NextGeometric& saved = snapshot.nextGeometrics[i];
        // A removed slot matches by its flag alone; its leftover values are not compared.
        if (own.removed != saved.removed || (!own.removed && !(own.values == saved.values))) return false;
    }
    return true;
}

bool GameReplay::Refuse(std::string reason) {
    _result.refusal = std::move(reason);
    return false;
}

bool GameReplay::Place(size_t index) {
    const std::string which = "placement " + std::to_string(index + 1);
    std::optional<Placement> move = _record.MoveAt(index);
    if (!move) return Refuse(which + " is not a slot and a cell");
    const NextGeometric& slot = _game.NextGeometricAt(move->slot);
    if (slot.removed) return Refuse(which + " takes a piece that is no longer in the tray");
    if (!_game.board.CanInsert(slot, move->x, move->y)) return Refuse(which + " does not fit the board there");
    // Counted before the clear and the next deal, which read the score, as in the game.
    _result.score += PlacementScore(slot.values);
    _game.score = _result.score;
    ++_result.placements;
    InsertCommand insert(move->slot, move->x, move->y);
    _game.Execute(insert);
    return true;
}

// A listed revive is taken here; otherwise the game ends.
bool GameReplay::OutOfMoves() {
    const bool take =
        _nextRevive < _record.revives.size() && _record.revives[_nextRevive] == _result.placements;
    // Each entry serves once: entries 5, 5 need the game to be out of moves again before a sixth
    // placement.
    if (take) ++_nextRevive;
    ReviveCommand revive(take);
    _game.Execute(revive);
    return true;
}

void GameReplay::OnStateFinish(IGame&, IState& state, const StateArgs& args) {
    const Timer& timer = _game.masterMode.Timer;
    if (&state == _game.addGeometric.get()) {
        // The first deal is no restart, so three deals under RenewBlock count two.
        if (timer.enable && timer.reset == TimerReset::RenewBlock && _deals > 0) ++_result.timerRestarts;
        ++_deals;
    } else if (&state == _game.cleanUp.get() && !args.empty()) {
        // The pointer form of any_cast gives null for another type instead of throwing, so such an
        // argument adds nothing.
        const auto* result = std::any_cast<CleanUpResult>(&args[0]);
        if (result == nullptr) return;
        _result.score += result->GetScore();
        _game.score = _result.score;
        if (timer.enable && timer.reset == TimerReset::Collect && result->HasCollectBlock()) ++_result.timerRestarts;
    }
}

ReplayResult Replay(const MasterMode& mode, const GameRecord& record) {
    GameReplay replay(mode, record);
    // The return value can be dropped: a refusal is kept in the result, beside the score reached
    // until then.
    replay.Run();
    return replay.Result();
}

}  // namespace blocks::puzzle
