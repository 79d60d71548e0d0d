// Rendering the game's clips: what a start with a sound device spends before its first frame.
#include <benchmark/benchmark.h>

#include "sound/SoundContent.h"

namespace {

void BM_RenderGameClip(benchmark::State& state) {
    const auto clips = blocks::sound::GameClips();
    const auto& clip = clips[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(clip.name);
    for (auto _ : state) benchmark::DoNotOptimize(blocks::sound::RenderClip(clip).samples.data());
}
BENCHMARK(BM_RenderGameClip)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
