// The whole application as it runs: start to the first frame of the home screen, and the
// frame cost of the full game screen (top bar, game view, window manager) while the built-in
// player plays, update alone and software-rendered at 540 x 960. "worst_ms" is the slowest
// single frame seen.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "boot/StartupScene.h"
#include "gui/GUI.h"
#include "platform/app/App.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "puzzle/Random.h"
#include "screens/Game.h"
#include "screens/Home.h"

namespace {

using namespace blocks;
namespace fs = std::filesystem;

// A data folder of a player who has seen the first-open tutorial and has no saved game.
fs::path ReturningPlayerFolder(const char* name) {
    fs::path folder = fs::temp_directory_path() / ("blocks_bench_" + std::string(name) + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    platform::ManualWallClock clock;
    platform::SqliteSettingsStore store(platform::SqliteDatabase::Open(folder, clock));
    store.Write("UserInit", R"({"isInited": true})");
    store.Write("Blocks_UserTutorial", R"([{"id": "classic", "finished": true}])");
    store.Flush();
    return folder;
}

boot::StartupOptions OptionsFor(const fs::path& folder) {
    boot::StartupOptions options;
    options.common.dataDir = folder.string();
    options.common.assetsDir = BLOCKS_ASSETS_DIR;
    return options;
}

platform::AppOptions Headless() {
    platform::AppOptions options;
    options.headless = true;
    return options;
}

template <class T>
bool Shown(boot::StartupScene& scene) {
    auto builder = scene.Gui().Showing<T>();
    return builder && builder->Window();
}

void BM_StartToFirstHomeFrame(benchmark::State& state) {
    fs::path folder = ReturningPlayerFolder("start");
    for (auto _ : state) {
        platform::App app(Headless());
        boot::StartupScene scene(app.GetEngine(), app.Services(), OptionsFor(folder));
        while (!Shown<screens::Home>(scene)) app.RunFrame();
        app.RunFrame();  // the home screen's first drawn frame
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StartToFirstHomeFrame)->Unit(benchmark::kMillisecond);

template <class Frame>
void PlayAndMeasure(benchmark::State& state, platform::App& app, Frame frame) {
    fs::path folder = ReturningPlayerFolder("game");
    puzzle::Random::Seed(11);
    {
        boot::StartupScene scene(app.GetEngine(), app.Services(), OptionsFor(folder));
        scene.AddAutoPlayer();
        while (!Shown<screens::Game>(scene)) app.GetEngine().Step();
        app.GetEngine().StepFrames(60);
        double worst = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            frame();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["worst_ms"] = worst;
    }
    fs::remove_all(folder);
}

void BM_FullGameScreenUpdate(benchmark::State& state) {
    platform::App app(Headless());
    PlayAndMeasure(state, app, [&app] { app.GetEngine().Step(); });
}
BENCHMARK(BM_FullGameScreenUpdate)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_FullGameScreenRenderedFrame(benchmark::State& state) {
    platform::App app(Headless());
    PlayAndMeasure(state, app, [&app] { app.RunFrame(); });
}
BENCHMARK(BM_FullGameScreenRenderedFrame)->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace
