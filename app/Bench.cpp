// rodaz bench: what a frame of each level costs while the bot fights through it, how long each
// level takes to load (navigation mesh included), the peak memory, and the store's write cost.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/ArenaRun.h"
#include "app/Autoplay.h"
#include "app/Bench.h"
#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/nav/NavSystem.h"
#include "engine/services/Store.h"
#include "game/GameTypes.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

struct LevelFigures {
    std::string scene;
    double loadMs = 0, median = 0, p99 = 0, worst = 0;
    size_t frames = 0;
};

LevelFigures measureLevel(const CommonOptions& o, const std::string& scene, double seconds) {
    LevelFigures f;
    f.scene = scene;
    std::string error;
    auto rt = Runtime::create({o.dataDir, ":memory:", 1}, error);
    if (!rt) return f;
    game::resetProcessValues();
    eng::World& world = rt->world;
    auto t0 = Clock::now();
    if (!world.loadSceneNow(scene, error)) return f;
    world.scene().system<eng::NavSystem>().ensureBuilt();
    f.loadMs = ms(Clock::now() - t0);
    eng::PlayerInput input(world, &rt->ads);
    Bot bot(world, input, rt->ads, 1);
    bot.newScene();
    std::vector<double> costs;
    const int loads = world.scenesLoaded();
    for (int i = 0; i < int(seconds * 60) && world.scenesLoaded() == loads; ++i) {
        bot.think();
        auto s = Clock::now();
        world.step(1.0f / 60.0f);
        costs.push_back(ms(Clock::now() - s));
    }
    f.frames = costs.size();
    f.median = percentile(costs, 0.5);
    f.p99 = percentile(costs, 0.99);
    f.worst = costs.empty() ? 0 : *std::max_element(costs.begin(), costs.end());
    return f;
}

} // namespace

int benchCommand(const CommonOptions& o, double seconds) {
    std::string error;
    auto rt = Runtime::create({o.dataDir, ":memory:", 1}, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    bool allMet = true;
    auto verdict = [&](bool met) {
        allMet = allMet && met;
        return met ? "met" : "MISSED";
    };
    std::printf("Levels under the bot's play (targets: load <= 150 ms, median <= 0.25 ms, p99 <= 1 ms)\n");
    std::printf("%-8s %9s %8s %11s %11s %11s  %s\n", "level", "load ms", "frames", "median ms", "p99 ms",
                "worst ms", "targets");
    for (const std::string& scene : rt->world.buildOrder()) {
        if (scene.rfind("Lvl", 0) != 0 || scene.find("Interlude") != std::string::npos) continue;
        LevelFigures f = measureLevel(o, scene, seconds);
        const bool met = f.loadMs <= 150 && f.median <= 0.25 && f.p99 <= 1.0;
        std::printf("%-8s %9.2f %8zu %11.4f %11.4f %11.4f  %s\n", f.scene.c_str(), f.loadMs, f.frames,
                    f.median, f.p99, f.worst, verdict(met));
    }
    const double peak = peakMegabytes();
    std::printf("peak memory %.1f MB (target <= 100 MB): %s\n", peak, verdict(peak <= 100));

    // Scaling: soldiers chasing the heroine.
    std::printf("\nArena (targets: 1,000 soldiers <= 4 ms a frame; growth no faster than n log n)\n");
    std::printf("%9s %12s %10s\n", "soldiers", "ms a frame", "moving");
    std::vector<std::pair<int, double>> arena;
    for (int n : {100, 1000, 10000}) {
        auto run = ArenaRun::start(n, error);
        if (!run) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        const int frames = n >= 10000 ? 60 : 300;
        auto s = Clock::now();
        for (int i = 0; i < frames; ++i)
            run->frame();
        double perFrame = ms(Clock::now() - s) / frames;
        arena.push_back({n, perFrame});
        std::printf("%9d %12.3f %10d\n", n, perFrame, run->moving());
    }
    const double at1000 = arena[1].second;
    // n log n from 100 to 10,000 allows a factor of 100 * log(10000) / log(100) = 200.
    const double growth = arena[2].second / arena[0].second;
    std::printf("1,000 soldiers: %.3f ms: %s; growth 100 -> 10,000: x%.0f (n log n allows x200): %s\n",
                at1000, verdict(at1000 <= 4.0), growth, verdict(growth <= 200));

    // The store: durable writes to a real file.
    auto path = std::filesystem::temp_directory_path() / "rodaz-bench-store.db";
    std::filesystem::remove(path);
    auto store = eng::Store::open(path.string(), &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::vector<double> writes;
    for (int i = 0; i < 500; ++i) {
        auto s = Clock::now();
        store->setInt("Coin", i * 25);
        writes.push_back(ms(Clock::now() - s));
    }
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm", ".lock"})
        std::filesystem::remove(path.string() + suffix);
    const double median = percentile(writes, 0.5);
    std::printf("\nstore write: median %.4f ms, p99 %.4f ms (target median <= 1 ms): %s\n", median,
                percentile(writes, 0.99), verdict(median <= 1.0));
    std::printf("\n%s\n", allMet ? "every target met" : "some targets MISSED");
    return 0;
}

} // namespace app
