// Soldiers of the real templates chasing the heroine in a big arena: the per-frame cost of the
// whole simulation (behaviours, physics steps, triggers, navigation, animation) as they grow.
#include <benchmark/benchmark.h>

#include "app/ArenaRun.h"

namespace {

void BM_ArenaSoldiersChasing(benchmark::State& state) {
    std::string error;
    auto run = app::ArenaRun::start(int(state.range(0)), error);
    if (!run) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        run->frame();
    state.counters["soldiers"] = double(state.range(0));
    state.counters["moving"] = run->moving();
}
BENCHMARK(BM_ArenaSoldiersChasing)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace
