// What the score service pays to verify one reported game: the replay of a 300-move game
// from its seed (target: at most 1 ms), on games of bench/LongGames.h.
#include <benchmark/benchmark.h>

#include "LongGames.h"

namespace {

using namespace blocks;
using bench::Classic;
using bench::LongGames;

void ReplayOf300Moves(benchmark::State& state) {
    const auto& games = LongGames();
    const puzzle::MasterMode mode = Classic();
    size_t next = 0;
    for (auto _ : state) {
        puzzle::ReplayResult result = puzzle::Replay(mode, games[next++ % games.size()]);
        if (result.refusal) state.SkipWithError(result.refusal->c_str());
        benchmark::DoNotOptimize(result.score);
    }
    state.SetLabel(std::to_string(games.size()) + " games");
}
BENCHMARK(ReplayOf300Moves)->Unit(benchmark::kMicrosecond);

}  // namespace
