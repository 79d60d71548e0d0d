// Update cost of a frame of the engine (no drawing), empty and with 500 running tweens, and
// the cost of a software-rendered 540 x 960 frame of a board-like scene.
#include <benchmark/benchmark.h>

#include "platform/app/App.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace blocks::platform;

// Measures what one Step() costs on a new engine to which the benchmark adds no objects, as a
// baseline for the tween benchmark below.
void BM_EmptyFrameUpdate(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_EmptyFrameUpdate);

void BM_FrameUpdateWith500Tweens(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 500; ++i) {
        SceneObject& object = engine.Canvas().CreateChild("Tweened");
        // Endless yoyo loops keep the load level: a tween that finished after its 1.0f duration
        // would leave later iterations less to do.
        TweenLocalPosition(object, {100, 100, 0}, 1.0f).SetEase(Ease::InCirc).SetLoops(-1, LoopType::Yoyo);
    }
    // One untimed step keeps the first frame after setup out of the measurement.
    engine.Step();
    for (auto _ : state) engine.Step();
    // Read after the loop, so a figure below 500 shows that tweens ended during the run.
    state.counters["tweens"] = static_cast<double>(engine.GetScene().Tweens().ActiveCount());
}
BENCHMARK(BM_FrameUpdateWith500Tweens);

void BM_SoftwareRenderedBoardFrame(benchmark::State& state) {
    AppOptions options;
    options.headless = true;
    App app(options);
    SceneObject& board = app.GetEngine().Canvas().CreateChild("Board");
    board.AddComponent<RectTransform>(Vec2{500, 500});
    board.AddComponent<Image>(Color::Hex(0x2F3E5C), 16);
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& cell = board.CreateChild("Cell");
        // Centres an 8 x 8 grid on the board; i / 8 is integer division and gives the row. Cell 0
        // lands at (-217, 217) and cell 63 at (217, -217), and a pitch of 62 leaves gaps of 6
        // between cells 56 wide.
        cell.SetLocalPosition({(i % 8 - 3.5f) * 62, (3.5f - i / 8) * 62, 0});
        cell.AddComponent<RectTransform>(Vec2{56, 56});
        cell.AddComponent<Image>(Color::Hex(0xF2C14E), 8);
    }
    SceneObject& score = app.GetEngine().Canvas().CreateChild("Score");
    score.SetLocalPosition({0, 380, 0});
    score.AddComponent<RectTransform>(Vec2{400, 80});
    score.AddComponent<Text>("12345", 64);
    for (auto _ : state) app.RunFrame();
}
// Runs the scene with no cells and with all 64, so the difference is the cost of the cells.
BENCHMARK(BM_SoftwareRenderedBoardFrame)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
