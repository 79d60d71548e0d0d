/*
 * Gives the view tests a base class that holds a complete game. SetUp points the static data layer
 * at an in-memory store, defines five modes, seeds the random source and attaches the listeners. A
 * test then calls Start, or Resume with a position from SavedGame, and both go through InitGame
 * and step the engine until the opening has played. From there Drag sends pointer events frame by
 * frame, and the test reads the game, the slots, the counters or the store. TearDown clears the
 * static data, which would otherwise outlive the test.
 */
#pragma once
// The game view built on a headless engine with the fixed clock, the real score recorder, a
// listener that counts the game events, and the kinds of mode, driven by pointer events.
#include <gtest/gtest.h>

#include <vector>

#include "board_view/AutoPlayer.h"
#include "board_view/BlockView.h"
#include "board_view/GameViewTemplate.h"
#include "board_view/LattisView.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "listeners/ScoreRecorder.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/MemorySettingsStore.h"
#include "puzzle/GameArgument.h"
#include "puzzle/Random.h"

namespace blocks::board_view::testing {

// Counts the game events the views dispatch.
class EventCounter : public puzzle_view::LattisListener {
public:
    int setups = 0, inserts = 0, rejects = 0, cleanUps = 0, clearedLines = 0, ends = 0;

    void SetupGame(LattisView& view) override {
        // This is the one handler that also calls its base; the others replace theirs.
        LattisListener::SetupGame(view);
        ++setups;
    }
    void InsertCommand(const puzzle::InsertCommand&) override { ++inserts; }
    void OnCleanUp(const puzzle::CleanUpResult& result) override {
        ++cleanUps;
        // Rows, columns and quads count as one line each. A clean-up after a move that fills
        // nothing raises cleanUps and adds 0 here.
        clearedLines += result.NumColFull() + result.NumRowFull() + result.NumQuadFull();
    }
    void OnRejectInsertCommand(LattisView&) override { ++rejects; }
    void EndGame(LattisView&) override { ++ends; }
};

inline puzzle::MasterMode Mode(const char* id, puzzle::Shape shape, bool timed, int seconds,
                               puzzle::TimerReset reset = puzzle::TimerReset::None) {
    puzzle::MasterMode mode;
    mode.SetId(id);
    mode.Shape = shape;
    mode.Timer = {timed, reset, seconds};
    // Each mode gets the same revive setting, so a game that runs out of moves reaches the revive
    // state before its end.
    mode.Revive = puzzle::Revive{true, 1};
    return mode;
}

// A saved game of 40 points: the board given row by row ('.' empty, '#' blocked, a digit a
// kind), and three slots.
inline puzzle::LattisGame::RawData SavedGame(const std::vector<const char*>& rows,
                                             std::vector<puzzle::Grid> pieces, std::vector<bool> removed,
                                             const char* modeId = "classic") {
    // The caller must pass eight rows of at least eight characters and a removed flag for every
    // piece, since none of these lengths is checked.
    puzzle::LattisGame::RawData saved;
    saved.modeId = modeId;
    saved.board.values = puzzle::Grid(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const char cell = rows[y][x];
            // A digit becomes its own number, so '7' is stored as kind 7.
            saved.board.values.Set(x, y, cell == '.' ? 0 : cell == '#' ? -1 : cell - '0');
        }
    }
    // One slot is made per piece, so a shorter list builds an incomplete game, which the test of a
    // damaged save uses.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        puzzle::NextGeometric slot;
        slot.values = pieces[i];
        slot.removed = removed[i];
        saved.nextGeometrics.push_back(slot);
    }
    saved.score = 40;
    return saved;
}

class GameViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is set before Clear and Init, so that both already work against the in-memory
        // one.
        data::Data::UseStore(&store);
        data::Data::Clear();
        data::Data::Init();
        data::Data::Alls<puzzle::MasterMode>() = {Mode("classic", puzzle::Shape::FULL, false, 0),
                                                  Mode("border", puzzle::Shape::QUAD, false, 0),
                                                  Mode("faster", puzzle::Shape::FULL, true, 1),
                                                  Mode("limit", puzzle::Shape::FULL, true, 10),
                                                  Mode("refill", puzzle::Shape::FULL, true, 10, puzzle::TimerReset::RenewBlock)};
        // With a fixed seed the dealt pieces are the same in every run.
        puzzle::Random::Seed(7);
        view = &BuildGameView(engine.Canvas());
        recorder = &engine.Canvas().CreateChild("Score").AddComponent<listeners::ScoreRecorder>();
        view->AddListener(*recorder);
        listener = &engine.Canvas().CreateChild("Listener").AddComponent<EventCounter>();
        view->AddListener(*listener);
    }
    void TearDown() override {
        data::Data::Clear();
        data::Data::UseStore(nullptr);
    }

    void Start(puzzle::GameArgument argument, int frames = 30) {
        // InitGame takes no parameters, so the argument has to be in place before the call.
        view->Argument = std::move(argument);
        view->InitGame();
        engine.StepFrames(frames);
    }
    void Resume(puzzle::LattisGame::RawData saved) {
        puzzle::GameArgument argument;
        // The id is copied first because the next line moves the saved game away.
        argument.modeId = saved.modeId;
        argument.backup = std::move(saved);
        Start(std::move(argument));
    }
    static puzzle::GameArgument ModeArgument(const char* id) {
        puzzle::GameArgument argument;
        argument.modeId = id;
        return argument;
    }

    puzzle::LattisGame& Game() { return *view->Game(); }
    bool InState(const puzzle::LattisState* state) { return Game().CurrentState() == state; }
    BlockView& Slot(int index) { return *view->nextBlocks[static_cast<std::size_t>(index)]; }

    // Presses on a piece, drags it over several frames until its first cell lies on cell
    // (x, y) of the board, and lets go there.
    void Drag(int slot, int x, int y) {
        const platform::Camera& camera = engine.MainCamera();
        BlockView& piece = Slot(slot);
        platform::Vec2 finger = ScreenPointOf(camera, piece.Owner());
        engine.PointerDown(finger);
        // A frame passes between the press and the first move, so the press is handled on its own
        // before the drag begins.
        engine.Step();
        constexpr int kSteps = 16;
        for (int step = 1; step <= kSteps; ++step) {
            // The target is worked out again each frame, because it depends on where the piece
            // stands at that moment.
            platform::Vec2 wanted = FingerForCell(camera, *view->board, piece, finger, x, y);
            // Each step covers an equal share of what is left: 1/16 of the way at step 1, half at
            // step 15, and the factor 1 at step 16 puts the finger exactly on the target.
            finger = finger + (wanted - finger) * (1.0f / static_cast<float>(kSteps - step + 1));
            engine.PointerMove(finger);
            engine.Step();
        }
        engine.PointerUp(finger);
        engine.Step();
    }

    int ActiveChildren(const char* path) {
        platform::SceneObject* layer = view->Owner().Find(path);
        int active = 0;
        // A path that leads to no object counts as zero active children.
        for (std::size_t i = 0; layer && i < layer->ChildCount(); ++i) active += layer->Child(i).ActiveSelf() ? 1 : 0;
        return active;
    }

    // The best score of a mode as the store holds it.
    int StoredBest(const std::string& modeId) {
        const std::string text = store.Read("Blocks_UserBlocks");
        // Nothing is parsed when the key was never written; the result is then 0.
        return text.empty() ? 0 : json::To<data::UserBlocks>(text).HightScore(modeId);
    }

    // Declared before the engine, so it is destroyed after it.
    platform::MemorySettingsStore store;
    platform::Engine engine;
    // The three pointers are set in SetUp and refer to components under the engine's canvas, which
    // the fixture does not own.
    LattisView* view = nullptr;
    listeners::ScoreRecorder* recorder = nullptr;
    EventCounter* listener = nullptr;
};

}  // namespace blocks::board_view::testing
