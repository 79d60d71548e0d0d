#pragma once
// The puzzle's game object: board, three piece slots, score, time left and end reason,
// with seven states wired into a fixed graph, and the commands the states interpret.
#include <memory>
#include <string>
#include <vector>

#include "data/json/Json.h"
#include "puzzle/Game.h"
#include "puzzle/GameRecord.h"
#include "puzzle/GameTally.h"
#include "puzzle/Geometric.h"
#include "puzzle/Logic.h"
#include "puzzle/Mode.h"
#include "puzzle/Random.h"

namespace blocks::puzzle {

// Why the game is ending; the member name is the end reason reported to analytics.
enum class EndGame { None = 0, OutOfMove = 1, TimeOut = 2 };

class LattisState;
class ReviveState;

class LattisGame : public BaseGame {
public:
    static constexpr int TEN = 8;             // board side
    static constexpr int NUM_NEXT_BLOCK = 3;  // piece slots

    // The snapshot of an unfinished game, saved with the user record.
    struct RawData {
        std::string modeId;
        Geometric board;
        std::vector<NextGeometric> nextGeometrics;
        int score = 0;
        // The seed and the moves so far; none in saves from before games were recorded.
        std::optional<GameRecord> record;
        GameTally tally;

        // Independent copies of the game's board and slots, its mode id, score, record and tally.
        void Copy(const LattisGame& game);
        // The reverse, into a game that already has its three slots (after setup);
        // IndexOutOfRangeError when the snapshot holds fewer slots. modeId is not applied.
        // The game goes on dealing where the recorded one would have; a snapshot whose record
        // does not lead to it is filled as it stands and the game is no longer recorded.
        void Fill(LattisGame& game) const;
        // An 8 x 8 board and three slots, each empty or holding a piece that fits the board:
        // what Fill and the next deal need. Stored games failing it are damaged.
        bool IsPlayable() const;
        void BeforeEncode();
        void AfterDecode();

        BLOCKS_JSON_FIELDS(modeId, board, nextGeometrics, score, record, tally)
    };

    LattisGame();
    LattisGame(const LattisGame&) = delete;  // states point back at their game
    LattisGame& operator=(const LattisGame&) = delete;
    ~LattisGame() override;

    MasterMode masterMode;  // set by the creator before Initialized()
    Geometric board;
    std::vector<NextGeometric> nextGeometrics;
    EndGame ended = EndGame::None;
    float timeRemain = 0;
    int score = 0;
    // The game's own generator, for everything that changes the game (deals, revives), and
    // the record that replays it from its seed. A new game draws its seed from the
    // process-wide generator; the creator may give one with Seed before Initialized().
    Random::Engine random;
    GameRecord record;
    // False once the record no longer tells how the game came about (a save without one).
    bool recorded = true;

    void Seed(std::uint64_t seed);
    GameTally tally;  // kept by the game screen's listeners, like the score

    std::unique_ptr<LattisState> start, setup, addGeometric, cleanUp, playing;
    std::unique_ptr<ReviveState> revive;
    std::unique_ptr<LattisState> end;

    // Builds the states and their rules, tells the listeners, then enters start.
    void Initialized() override;
    bool IsQuad() const { return masterMode.Shape == Shape::QUAD; }
    // IndexOutOfRangeError outside 0 .. 2.
    NextGeometric& NextGeometricAt(int index);
    const NextGeometric& NextGeometricAt(int index) const;
    // What clearing the grid would remove, without changing it.
    CleanUpResult PredictCleanUp(const Grid& grid) const;
    CleanUpResult PredictCleanUp(const Geometric& geometric) const { return PredictCleanUp(geometric.values); }
    CleanUpResult PredictCleanUp() const { return PredictCleanUp(board); }
};

// ---- commands -----------------------------------------------------------------------------

class LattisCommand : public BaseCommand<LattisGame> {};

class InsertCommand : public LattisCommand {
public:
    InsertCommand() = default;
    InsertCommand(int index, int column, int row) : IndexBlock(index), x(column), y(row) {}
    int IndexBlock = 0;  // slot 0 .. 2
    int x = 0;           // board column and row of the piece's top-left cell
    int y = 0;
};

class ReviveCommand : public LattisCommand {
public:
    ReviveCommand() = default;
    explicit ReviveCommand(bool isRevive) : IsRevive(isRevive) {}
    bool IsRevive = false;  // true when the player earned the revive
};

class TimeOutCommand : public LattisCommand {};
class CheatEndGameCommand : public LattisCommand {};

// ---- states -------------------------------------------------------------------------------

// Every hook does nothing by default and every command is accepted.
class LattisState : public BaseState<LattisGame> {
public:
    using BaseState<LattisGame>::IsValidate;
    using BaseState<LattisGame>::Execute;

protected:
    bool IsValidate(LattisGame&, BaseCommand<LattisGame>&) override { return true; }
    void Execute(LattisGame&, BaseCommand<LattisGame>&) override {}
    void OnEnter(LattisGame&) override {}
    void OnUpdate() override {}
    void OnFinish(const StateArgs&) override {}
};

class StartState : public LattisState {
protected:
    void OnEnter(LattisGame& game) override;
};

class SetupState : public LattisState {
protected:
    void OnEnter(LattisGame& game) override;
};

class AddGeometricState : public LattisState {
protected:
    void OnEnter(LattisGame& game) override;
};

class PlayingState : public LattisState {
protected:
    bool IsValidate(LattisGame& game, BaseCommand<LattisGame>& command) override;
    void Execute(LattisGame& game, BaseCommand<LattisGame>& command) override;
};

// Finishes with args = [CleanUpResult].
class CleanUpState : public LattisState {
protected:
    void OnEnter(LattisGame& game) override;
};

class ReviveState : public LattisState {
public:
    std::vector<Position> cleanUp;  // cells emptied by the last revive, in order

protected:
    void OnEnter(LattisGame& game) override;
    void Execute(LattisGame& game, BaseCommand<LattisGame>& command) override;
};

class EndState : public LattisState {};

// ---- next-state rules ---------------------------------------------------------------------

class PlayingNextState : public BaseNextState<LattisGame> {
public:
    PlayingNextState(IState* end, IState* cleanUp) : _end(end), _cleanUp(cleanUp) {}

protected:
    IState* GetNextState(LattisGame& game, const StateArgs& args) override;

private:
    IState* _end;
    IState* _cleanUp;
};

// Playing while a remaining piece fits, a new deal when all slots are empty, otherwise the
// third state (revive after a clear, end after a revive) with ended = OutOfMove.
class CleanUpNextState : public BaseNextState<LattisGame> {
public:
    CleanUpNextState(IState* playing, IState* addGeometric, IState* end)
        : _playing(playing), _addGeometric(addGeometric), _end(end) {}

protected:
    IState* GetNextState(LattisGame& game, const StateArgs& args) override;

private:
    IState* _playing;
    IState* _addGeometric;
    IState* _end;
};

}  // namespace blocks::puzzle

BLOCKS_JSON_ENUM(blocks::puzzle::EndGame, None, OutOfMove, TimeOut)
