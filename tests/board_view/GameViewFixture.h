#pragma once
// The game view built on a headless engine with the fixed clock, a stub score listener and
// the four kinds of mode, driven by pointer events.
#include <gtest/gtest.h>

#include <vector>

#include "board_view/AutoPlayer.h"
#include "board_view/BlockView.h"
#include "board_view/GameViewTemplate.h"
#include "board_view/LattisView.h"
#include "data/Data.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneObject.h"
#include "puzzle/GameArgument.h"
#include "puzzle/Random.h"

namespace blocks::board_view::testing {

// Scores one point per placed cell and the clear score, as the score recorder does.
class StubScoreListener : public puzzle_view::LattisListener {
public:
    int setups = 0, inserts = 0, rejects = 0, cleanUps = 0, clearedLines = 0, ends = 0;

    void SetupGame(LattisView& view) override {
        LattisListener::SetupGame(view);
        ++setups;
    }
    void InsertCommand(const puzzle::InsertCommand& command) override {
        ++inserts;
        puzzle::LattisGame* game = Game();
        const puzzle::Grid& piece = game->NextGeometricAt(command.IndexBlock).values;
        for (int y = 0; y < piece.Rows(); ++y) {
            for (int x = 0; x < piece.Columns(); ++x) game->score += piece.At(x, y) > 0 ? 1 : 0;
        }
    }
    void OnCleanUp(const puzzle::CleanUpResult& result) override {
        ++cleanUps;
        clearedLines += result.NumColFull() + result.NumRowFull() + result.NumQuadFull();
        Game()->score += result.GetScore();
    }
    void OnRejectInsertCommand(LattisView&) override { ++rejects; }
    void EndGame(LattisView&) override { ++ends; }
};

inline puzzle::MasterMode Mode(const char* id, puzzle::Shape shape, bool timed, int seconds) {
    puzzle::MasterMode mode;
    mode.SetId(id);
    mode.Shape = shape;
    mode.Timer = {timed, puzzle::TimerReset::None, seconds};
    mode.Revive = puzzle::Revive{true, 1};
    return mode;
}

// A saved game: the board given row by row ('.' empty, a digit a kind), and three slots.
inline puzzle::LattisGame::RawData SavedGame(const std::vector<const char*>& rows,
                                             std::vector<puzzle::Grid> pieces, std::vector<bool> removed) {
    puzzle::LattisGame::RawData saved;
    saved.modeId = "classic";
    saved.board.values = puzzle::Grid(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) saved.board.values.Set(x, y, rows[y][x] == '.' ? 0 : rows[y][x] - '0');
    }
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
        data::Data::Clear();
        std::vector<puzzle::MasterMode> modes{Mode("classic", puzzle::Shape::FULL, false, 0),
                                              Mode("border", puzzle::Shape::QUAD, false, 0),
                                              Mode("faster", puzzle::Shape::FULL, true, 1)};
        data::Data::Regis<puzzle::MasterMode>("Blocks_MasterMode", modes, data::Parse<std::vector<puzzle::MasterMode>>);
        puzzle::Random::Seed(7);
        view = &BuildGameView(engine.Canvas());
        listener = &engine.Canvas().CreateChild("Listener").AddComponent<StubScoreListener>();
        view->AddListener(*listener);
    }
    void TearDown() override { data::Data::Clear(); }

    void Start(puzzle::GameArgument argument, int frames = 30) {
        view->Argument = std::move(argument);
        view->InitGame();
        engine.StepFrames(frames);
    }
    void Resume(puzzle::LattisGame::RawData saved) {
        puzzle::GameArgument argument;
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
        engine.Step();
        constexpr int kSteps = 16;
        for (int step = 1; step <= kSteps; ++step) {
            platform::Vec2 wanted = FingerForCell(camera, *view->board, piece, finger, x, y);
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
        for (std::size_t i = 0; layer && i < layer->ChildCount(); ++i) active += layer->Child(i).ActiveSelf() ? 1 : 0;
        return active;
    }

    platform::Engine engine;
    LattisView* view = nullptr;
    StubScoreListener* listener = nullptr;
};

}  // namespace blocks::board_view::testing
