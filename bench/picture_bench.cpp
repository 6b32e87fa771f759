// The cost of one frame's picture (figures, bars, effects, interface and what a tap reaches) in
// the level with the biggest crowd, as the window and the input mapper build it every frame.
#include <benchmark/benchmark.h>

#include "app/Runtime.h"
#include "frontend/picture/Picture.h"

namespace {

void BM_PictureOfLevel2(benchmark::State& state) {
    std::string error;
    auto rt = app::Runtime::create({"", ":memory:", 1}, error);
    if (!rt || !rt->world.loadSceneNow("Lvl2", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60; ++i)
        rt->world.step(1.0f / 60);
    size_t shown = 0;
    for (auto _ : state) {
        pic::Picture p = pic::buildPicture(rt->world, {1280, 720});
        shown = p.figures.size() + p.elements.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_PictureOfLevel2)->Unit(benchmark::kMicrosecond);

} // namespace
