// Frame cost of the game screen while the built-in player drags, places and clears: the update
// of a frame (state views, tweens, routines, layout) and a software-rendered 540 x 960 frame.
// "worst_ms" is the slowest single frame seen, the figure that decides whether play stutters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board_view/AutoPlayer.h"
#include "board_view/GameViewTemplate.h"
#include "board_view/LattisView.h"
#include "data/Data.h"
#include "platform/app/App.h"
#include "puzzle/Random.h"

namespace {

using namespace blocks;

void RegisterModes() {
    data::Data::Clear();
    puzzle::MasterMode classic;
    classic.SetId("classic");
    classic.Revive = puzzle::Revive{true, 1};
    data::Data::Regis<puzzle::MasterMode>("Blocks_MasterMode", std::vector<puzzle::MasterMode>{classic},
                                          data::Parse<std::vector<puzzle::MasterMode>>);
}

// A game view playing itself; a finished game is replaced by a new one.
struct PlayingScreen {
    explicit PlayingScreen(platform::Engine& engine) : engine(engine) {
        RegisterModes();
        puzzle::Random::Seed(11);
        view = &board_view::BuildGameView(engine.Canvas());
        engine.Canvas().CreateChild("AutoPlayer").AddComponent<board_view::AutoPlayer>(engine);
        view->InitGame();
    }
    void RestartWhenOver() {
        puzzle::LattisGame* game = view->Game();
        if (game && game->CurrentState() == game->end.get()) view->InitGame();
    }
    platform::Engine& engine;
    board_view::LattisView* view = nullptr;
};

template <class Frame>
void MeasureFrames(benchmark::State& state, PlayingScreen& screen, Frame frame) {
    double worst = 0;
    for (auto _ : state) {
        screen.RestartWhenOver();
        auto start = std::chrono::steady_clock::now();
        frame();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
    }
    state.counters["worst_ms"] = worst;
}

void BM_GameScreenUpdate(benchmark::State& state) {
    platform::Engine engine;
    PlayingScreen screen(engine);
    engine.StepFrames(60);
    MeasureFrames(state, screen, [&engine] { engine.Step(); });
    data::Data::Clear();
}
BENCHMARK(BM_GameScreenUpdate)->Unit(benchmark::kMicrosecond);

void BM_GameScreenRenderedFrame(benchmark::State& state) {
    platform::AppOptions options;
    options.headless = true;
    platform::App app(options);
    PlayingScreen screen(app.GetEngine());
    for (int i = 0; i < 60; ++i) app.RunFrame();
    MeasureFrames(state, screen, [&app] { app.RunFrame(); });
    data::Data::Clear();
}
BENCHMARK(BM_GameScreenRenderedFrame)->Unit(benchmark::kMillisecond);

// Building the whole game view (with its pools filled) and starting a game: the work of the
// frame in which the game screen opens.
void BM_BuildGameViewAndStart(benchmark::State& state) {
    RegisterModes();
    for (auto _ : state) {
        platform::Engine engine;
        board_view::LattisView& view = board_view::BuildGameView(engine.Canvas());
        view.InitGame();
        benchmark::DoNotOptimize(view.Game());
    }
    data::Data::Clear();
}
BENCHMARK(BM_BuildGameViewAndStart)->Unit(benchmark::kMillisecond);

}  // namespace
