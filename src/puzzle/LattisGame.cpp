/*
 * Runs a puzzle game as a chain of states that share one LattisGame. Start and setup prepare
 * score, board and slots, a deal fills the slots, and each placement leads through a clear to more
 * playing, a new deal, a revive or the end. A state changes the game in OnEnter or Execute and
 * calls Finish; its next-state rule then picks the successor from the slots, the board and the end
 * reason. Deals and revives draw from the game's own generator, so seed, moves and revives are
 * enough to replay a game, which is how a loaded one gets its generator back.
 */
#include "puzzle/LattisGame.h"

#include <string>

#include "log/Log.h"
#include "puzzle/BlockExtension.h"
#include "puzzle/Errors.h"
#include "puzzle/Random.h"
#include "puzzle/Replay.h"

namespace blocks::puzzle {

namespace {
// Rolled separately for each filled cell when a revive is taken.
constexpr int kReviveChancePercent = 60;

void ResetTimer(LattisGame& game) { game.timeRemain = static_cast<float>(game.masterMode.Timer.sec); }
}  // namespace

LattisGame::LattisGame() { Seed(Random::NewGameSeed()); }
LattisGame::~LattisGame() = default;

// Record and generator change together, since a replay starts from record.seed. This also drops
// the moves, revives and gameId, so a ticket has to be set after this call.
void LattisGame::Seed(std::uint64_t seed) {
    record = GameRecord{};
    record.seed = seed;
    random.seed(seed);
}

// All states are created before the wiring because the rules keep raw pointers to them; the game
// owns the states.
void LattisGame::Initialized() {
    start = std::make_unique<StartState>();
    setup = std::make_unique<SetupState>();
    addGeometric = std::make_unique<AddGeometricState>();
    cleanUp = std::make_unique<CleanUpState>();
    playing = std::make_unique<PlayingState>();
    revive = std::make_unique<ReviveState>();
    end = std::make_unique<EndState>();

    start->SetNextState(std::make_shared<puzzle::NextState>(setup.get()));
    setup->SetNextState(std::make_shared<puzzle::NextState>(addGeometric.get()));
    // A fallback deal may hold no piece that fits anywhere; waiting in playing would then never
    // end an untimed game, so such a deal is treated as running out of moves.
    addGeometric->SetNextState(std::make_shared<CleanUpNextState>(playing.get(), addGeometric.get(), revive.get()));
    playing->SetNextState(std::make_shared<PlayingNextState>(end.get(), cleanUp.get()));
    cleanUp->SetNextState(std::make_shared<CleanUpNextState>(playing.get(), addGeometric.get(), revive.get()));
    // A declined revive leaves board and slots as they were, so the fit test fails again and leads
    // to the end. A taken one empties all slots and leads to a new deal.
    revive->SetNextState(std::make_shared<CleanUpNextState>(playing.get(), addGeometric.get(), end.get()));

    BaseGame::Initialized();
    NextState(start.get());
}

NextGeometric& LattisGame::NextGeometricAt(int index) {
    // The cast is sound because this overload runs on a non-const game; it keeps the range check
    // in one place.
    return const_cast<NextGeometric&>(static_cast<const LattisGame&>(*this).NextGeometricAt(index));
}

const NextGeometric& LattisGame::NextGeometricAt(int index) const {
    if (index < 0 || index >= static_cast<int>(nextGeometrics.size())) {
        throw IndexOutOfRangeError("piece slot " + std::to_string(index) + " does not exist");
    }
    return nextGeometrics[static_cast<size_t>(index)];
}

CleanUpResult LattisGame::PredictCleanUp(const Grid& grid) const {
    CleanUpResult result;
    if (IsQuad()) {
        result.quads = BlockExtension::PredictFullQuads(grid);
    } else {
        result.colums = BlockExtension::PredictFullColumns(grid);
        result.rows = BlockExtension::PredictFullRows(grid);
    }
    return result;
}

// ---- states -------------------------------------------------------------------------------

void StartState::OnEnter(LattisGame& game) {
    game.score = 0;
    game.tally = {};
    Finish({});
}

void SetupState::OnEnter(LattisGame& game) {
    game.board.SetupBoard(game.masterMode.Shape);
    ResetTimer(game);
    // The slots exist from here on, marked as empty; deals and RawData::Fill write into them and
    // add none.
    for (int i = 0; i < LattisGame::NUM_NEXT_BLOCK; ++i) {
        NextGeometric slot;
        slot.removed = true;
        game.nextGeometrics.push_back(std::move(slot));
    }
    Finish({});
}

void AddGeometricState::OnEnter(LattisGame& game) {
    PieceList deal;
    {
        // The deal must draw from the game's generator, or a replay from the seed would get other
        // pieces. The guard ends with this block.
        Random::ActiveGame active(game.random);
        deal = Logic::Renew(game);
    }
    for (size_t i = 0; i < game.nextGeometrics.size() && i < deal.size(); ++i) {
        // Copies the grid, so the slot is independent of the shared catalogue piece.
        game.nextGeometrics[i].values = *deal[i];
        game.nextGeometrics[i].removed = false;
    }
    const Timer& timer = game.masterMode.Timer;
    if (timer.enable && timer.reset == TimerReset::RenewBlock) ResetTimer(game);
    Finish({});
}

bool PlayingState::IsValidate(LattisGame& game, BaseCommand<LattisGame>& command) {
    if (auto* insert = dynamic_cast<InsertCommand*>(&command)) {
        return game.board.CanInsert(game.NextGeometricAt(insert->IndexBlock), insert->x, insert->y);
    }
    if (dynamic_cast<CheatEndGameCommand*>(&command) != nullptr) return true;
    if (dynamic_cast<TimeOutCommand*>(&command) != nullptr) {
        // PlayingNextState reads this after Finish to go to the end without a clear.
        game.ended = EndGame::TimeOut;
        return true;
    }
    return false;
}

void PlayingState::Execute(LattisGame& game, BaseCommand<LattisGame>& command) {
    if (auto* insert = dynamic_cast<InsertCommand*>(&command)) {
        NextGeometric& slot = game.NextGeometricAt(insert->IndexBlock);
        // Only marks the slot as used; its grid stays, and Insert still reads it.
        slot.removed = true;
        game.board.Insert(slot, insert->x, insert->y);
        game.record.AddMove({insert->IndexBlock, insert->x, insert->y});
    } else if (dynamic_cast<CheatEndGameCommand*>(&command) != nullptr) {
        Grid& cells = game.board.values;
        for (int y = 0; y < cells.Rows(); ++y) {
            for (int x = 0; x < cells.Columns(); ++x) {
                // Cells alternate, (0, 0) getting 0 and (1, 0) getting 1, so no row or column is
                // full in the clear that follows.
                if (cells.At(x, y) != -1) cells.Set(x, y, (y + x) % 2);
            }
        }
    }
    Finish({});
}

// Collect changes the board and reports in the flags what it removed. Score and tally are left to
// the listeners, who get the result through Finish.
void CleanUpState::OnEnter(LattisGame& game) {
    CleanUpResult result;
    if (game.IsQuad()) {
        Flags quads;
        game.board.CollectQuad(quads);
        result.quads = std::move(quads);
    } else {
        Flags colums, rows;
        game.board.Collect(colums, rows);
        result.colums = std::move(colums);
        result.rows = std::move(rows);
    }
    const Timer& timer = game.masterMode.Timer;
    if (timer.enable && timer.reset == TimerReset::Collect && result.HasCollectBlock()) ResetTimer(game);
    Finish({result});
}

// Forgets the cells of an earlier revive, so after a declined one the list is empty.
void ReviveState::OnEnter(LattisGame& /*game*/) { cleanUp.clear(); }

void ReviveState::Execute(LattisGame& game, BaseCommand<LattisGame>& command) {
    auto* revive = dynamic_cast<ReviveCommand*>(&command);
    // Without Finish the state stays, waiting for a ReviveCommand.
    if (revive == nullptr) return;
    log::Debug("Revive Cmd");
    if (revive->IsRevive) {
        Random::ActiveGame active(game.random);
        // Places the revive among the moves: after 36 digits of moves it stores 12.
        game.record.revives.push_back(static_cast<int>(game.record.MoveCount()));
        Grid& cells = game.board.values;
        // Each filled cell takes one roll and skipped cells take none. Changing this order or the
        // skip test would make recorded games replay differently.
        for (int x = 0; x < cells.Columns(); ++x) {
            for (int y = 0; y < cells.Rows(); ++y) {
                // Blocked cells are part of the ring board's layout, not pieces: they stay.
                if (cells.At(x, y) <= 0) continue;
                if (Random::Between(0, 99) < kReviveChancePercent) {
                    cells.Set(x, y, 0);
                    cleanUp.push_back({x, y});
                }
            }
        }
        // Unplayed pieces are dropped too, so the next-state rule finds none left and deals again.
        for (NextGeometric& slot : game.nextGeometrics) slot.removed = true;
        // The game is in play again: a timed one goes on against its clock, and a later end
        // reports its own reason.
        game.ended = EndGame::None;
    }
    Finish({});
}

// ---- next-state rules ---------------------------------------------------------------------

IState* PlayingNextState::GetNextState(LattisGame& game, const StateArgs&) {
    return game.ended == EndGame::TimeOut ? _end : _cleanUp;
}

IState* CleanUpNextState::GetNextState(LattisGame& game, const StateArgs&) {
    PieceList remaining;
    for (const NextGeometric& slot : game.nextGeometrics) {
        if (!slot.removed) remaining.push_back(&slot.values);
    }
    // Tested before the fit search: having no piece left calls for a deal, not for the end.
    if (remaining.empty()) return _addGeometric;
    if (Logic::IsAvaliableNextPlay(game.board.values, remaining, game.masterMode.Shape)) return _playing;
    // Set even when the third state is the revive; taking the revive puts it back to None.
    game.ended = EndGame::OutOfMove;
    return _end;
}

// ---- saved game ---------------------------------------------------------------------------

void LattisGame::RawData::Copy(const LattisGame& game) {
    board.Copy(game.board);
    modeId = game.masterMode.id;
    score = game.score;
    record.reset();
    // An unrecorded game is saved without a record, so Fill keeps it unrecorded as well.
    if (game.recorded) record = game.record;
    tally = game.tally;
    for (size_t i = 0; i < game.nextGeometrics.size(); ++i) {
        // A snapshot may be copied into again: slots it already has are overwritten, missing ones
        // added.
        if (i >= nextGeometrics.size()) nextGeometrics.emplace_back();
        nextGeometrics[i].Copy(game.nextGeometrics[i]);
    }
}

void LattisGame::RawData::Fill(LattisGame& game) const {
    game.board.Copy(board);
    game.score = score;
    game.tally = tally;
    for (size_t i = 0; i < game.nextGeometrics.size(); ++i) {
        if (i >= nextGeometrics.size()) {
            throw IndexOutOfRangeError("the saved game has " + std::to_string(nextGeometrics.size()) +
                                       " piece slots, the game has " + std::to_string(game.nextGeometrics.size()));
        }
        game.nextGeometrics[i].Copy(nextGeometrics[i]);
    }
    // Stays false on both early returns below; only a replay that reaches this snapshot sets it
    // back.
    game.recorded = false;
    if (!record) return;
    // The generator's state is not saved: playing the record again from its seed reaches it,
    // and proves the snapshot is the game the record tells of.
    GameReplay replay(game.masterMode, *record);
    if (!replay.Run() || !replay.Reached(*this)) {
        log::Warn("Saved game of mode {} does not follow from its moves; its score stays unverified", modeId);
        return;
    }
    // After the replay this generator has made every draw of the recorded deals and revives, so
    // the next deal continues the sequence.
    game.random = replay.Game().random;
    game.record = *record;
    game.recorded = true;
}

bool LattisGame::RawData::IsPlayable() const {
    const Grid& grid = board.values;
    if (grid.Rows() != TEN || grid.Columns() != TEN || nextGeometrics.size() < 3) return false;
    for (const NextGeometric& slot : nextGeometrics) {
        // The grid of an empty slot is not looked at, since it will not be played.
        if (slot.removed) continue;
        const Grid& piece = slot.values;
        if (piece.Empty() || piece.Rows() > TEN || piece.Columns() > TEN) return false;
        bool filled = false;
        for (int y = 0; y < piece.Rows() && !filled; ++y) {
            // One cell above 0 is enough. CanInsert tests filled cells only, so a piece without
            // them would have nothing to stop it anywhere.
            for (int x = 0; x < piece.Columns() && !filled; ++x) filled = Logic::GetValueAt(piece, x, y) > 0;
        }
        if (!filled) return false;
    }
    return true;
}

// The JSON form carries encodeValues, not the grids, so skipping this would save outdated rows.
void LattisGame::RawData::BeforeEncode() {
    board.BeforeEncode();
    for (NextGeometric& slot : nextGeometrics) slot.BeforeEncode();
}

// Rebuilds the grids from the decoded rows; needed before IsPlayable or Fill, which read the
// grids. A MalformedGridError passes through to the caller.
void LattisGame::RawData::AfterDecode() {
    board.AfterDecode();
    for (NextGeometric& slot : nextGeometrics) slot.AfterDecode();
}

}  // namespace blocks::puzzle
