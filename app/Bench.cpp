// rodaz bench: what a frame of each level costs while the bot fights through it, how long each
// level takes to load (navigation mesh included), the peak memory, and the store's write cost.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/ArenaRun.h"
#include "app/Autoplay.h"
#include "app/Bench.h"
#include "app/Runtime.h"
#include "app/WindowBench.h"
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

// Takes its own copy because it sorts, which leaves the caller's samples in time order. The index
// is rounded to the nearest sample: for 500 values, 0.5 picks index 250 and 0.99 picks index 494.
// An empty list gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux reports this in kilobytes. It is the highest value since the process started and never
    // goes down, so it covers everything run so far.
    return double(u.ru_maxrss) / 1024.0;
}

struct LevelFigures {
    std::string scene;
    double loadMs = 0, median = 0, p99 = 0, worst = 0;
    size_t frames = 0;
};

// Each level gets a fresh runtime with an in-memory store and seed 1, so coins, deaths or progress
// from one level cannot affect the figures of the next.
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
    // Inside the timed part, so that the mesh counts towards loading and not towards the first
    // measured frame.
    world.scene().system<eng::NavSystem>().ensureBuilt();
    f.loadMs = ms(Clock::now() - t0);
    eng::PlayerInput input(world, &rt->ads);
    Bot bot(world, input, rt->ads, 1);
    bot.newScene();
    std::vector<double> costs;
    const int loads = world.scenesLoaded();
    // Ends after the given play time, 600 frames for 10 seconds, or as soon as the level is left,
    // so frames may be lower than asked for.
    for (int i = 0; i < int(seconds * 60) && world.scenesLoaded() == loads; ++i) {
        // The bot thinks outside the timer, so its searches do not count towards the cost of a
        // frame.
        bot.think();
        auto s = Clock::now();
        world.step(1.0f / 60.0f);
        // The frame that replaces the level loads the next scene: a load, counted as such.
        if (world.scenesLoaded() != loads) break;
        costs.push_back(ms(Clock::now() - s));
    }
    f.frames = costs.size();
    f.median = percentile(costs, 0.5);
    f.p99 = percentile(costs, 0.99);
    f.worst = costs.empty() ? 0 : *std::max_element(costs.begin(), costs.end());
    return f;
}

// Bytes the heap holds now: the pool's runs come from it too.
double heapBytes() {
#ifdef __EMSCRIPTEN__
    const struct mallinfo m = mallinfo(); // the browser build's allocator has the older call alone
#else
    const struct mallinfo2 m = mallinfo2();
#endif
    return double(m.uordblks) + double(m.hblkhd);
}

// One core reading a buffer far larger than the caches, in bytes a millisecond: the best of
// three passes, so a busy neighbour costs as little as it can.
double streamBytesPerMs() {
    std::vector<uint64_t> buffer(size_t(256) << 20 >> 3); // 256 MB, eight times the last cache
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = i;
    double best = 0;
    volatile uint64_t sink = 0;
    for (int pass = 0; pass < 3; ++pass) {
        auto s = Clock::now();
        uint64_t a = 0, b = 0, c = 0, d = 0;
        for (size_t i = 0; i + 4 <= buffer.size(); i += 4) {
            a += buffer[i];
            b += buffer[i + 1];
            c += buffer[i + 2];
            d += buffer[i + 3];
        }
        sink = sink + a + b + c + d;
        best = std::max(best, double(buffer.size() * sizeof(uint64_t)) / ms(Clock::now() - s));
    }
    return best;
}

} // namespace

bool benchArena(const std::vector<int>& sizes, double arenaSeconds,
                const std::function<const char*(bool)>& verdict, std::string& error) {
    // Scaling: soldiers chasing the heroine over a whole chase, bunching included. The floor
    // is the time one core takes to stream the crowd's whole state from memory once: what a
    // frame would cost if it did nothing but read every soldier's memory.
    std::printf("\nArena over a %.0f s chase (targets: 100 soldiers median <= 0.04 ms; 1,000 p99 <= 2 ms;\n"
                "10,000 median <= 3 ms and <= 4 x the memory floor; growth 1,000 -> 10,000 <= x12;\n"
                "closest pair >= 0.8 x radii sum and >= 0.64 m, checked every 10 s)\n",
                arenaSeconds);
    const double bandwidth = streamBytesPerMs();
    std::printf("one core streams %.1f GB/s from memory\n", bandwidth / 1e6);
    std::printf("%9s %8s %11s %11s %11s %9s %10s %11s %8s %14s %10s\n", "soldiers", "frames", "median ms",
                "p99 ms", "worst ms", "moving", "KB each", "floor ms", "/floor", "closest/radii",
                "closest m");
    std::vector<std::pair<int, double>> medians;
    for (int n : sizes) {
        const double heapBefore = heapBytes();
        auto run = ArenaRun::start(n, error);
        if (!run) return false;
        const double bytesEach = std::max(0.0, heapBytes() - heapBefore) / double(n);
        const double floor = bytesEach * double(n) / bandwidth;
        const int frames = std::max(600, int(arenaSeconds * 60));
        std::vector<double> costs;
        costs.reserve(size_t(frames));
        ArenaRun::Spacing spacing = run->spacing();
        for (int i = 0; i < frames; ++i) {
            auto s = Clock::now();
            run->frame();
            costs.push_back(ms(Clock::now() - s));
            if ((i + 1) % 600 == 0) spacing = spacing.worse(run->spacing());
        }
        const double median = percentile(costs, 0.5), p99 = percentile(costs, 0.99);
        medians.push_back({n, median});
        std::printf("%9d %8d %11.3f %11.3f %11.3f %9d %10.2f %11.3f %8.2f %14.2f %10.2f\n", n, frames, median,
                    p99, *std::max_element(costs.begin(), costs.end()), run->moving(), bytesEach / 1024.0,
                    floor, median / floor, spacing.ofRadii, spacing.metres);
        if (n == 100)
            std::printf("  100 soldiers median %.4f ms (<= 0.04 ms): %s\n", median, verdict(median <= 0.04));
        if (n == 1000) std::printf("  1,000 soldiers p99 %.3f ms (<= 2 ms): %s\n", p99, verdict(p99 <= 2.0));
        if (n == 10000) {
            std::printf("  10,000 soldiers median %.3f ms (<= 3 ms): %s\n", median, verdict(median <= 3.0));
            std::printf("  10,000 soldiers %.2f x the memory floor of %.3f ms (<= 4): %s\n", median / floor,
                        floor, verdict(median <= 4 * floor));
        }
        std::printf("  closest pair %.2f x radii sum, %.2f m (>= 0.8, >= 0.64 m): %s\n", spacing.ofRadii,
                    spacing.metres, verdict(spacing.ofRadii >= 0.8 && spacing.metres >= 0.64));
        // Unloading the crowd: every object destroyed at once.
        if (n == 10000) {
            const double unload = run->unloadMs();
            std::printf("  unloading 10,000 soldiers %.2f ms (<= 20 ms): %s\n", unload,
                        verdict(unload <= 20.0));
        }
    }
    auto medianOf = [&](int n) {
        for (auto& [size, median] : medians)
            if (size == n) return median;
        return 0.0;
    };
    if (medianOf(1000) > 0 && medianOf(10000) > 0) {
        const double growth = medianOf(10000) / medianOf(1000);
        std::printf("  growth 1,000 -> 10,000: x%.1f (<= x12): %s\n", growth, verdict(growth <= 12.0));
    }
    return true;
}

int benchCommand(const CommonOptions& o, const BenchParts& parts, double seconds, double arenaSeconds) {
    std::string error;
    auto rt = Runtime::create({o.dataDir, ":memory:", 1}, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    bool allMet = true;
    std::function<const char*(bool)> verdict = [&](bool met) {
        allMet = allMet && met;
        return met ? "met" : "MISSED";
    };
    if (parts.levels) {
        std::printf("Levels under the bot's play (targets: load <= 150 ms, median <= 0.25 ms, p99 and worst "
                    "frame <= 1 ms)\n");
        std::printf("%-8s %9s %8s %11s %11s %11s  %s\n", "level", "load ms", "frames", "median ms", "p99 ms",
                    "worst ms", "targets");
        for (const std::string& scene : rt->world.buildOrder()) {
            if (scene.rfind("Lvl", 0) != 0 || scene.find("Interlude") != std::string::npos) continue;
            LevelFigures f = measureLevel(o, scene, seconds);
            const bool met = f.loadMs <= 150 && f.median <= 0.25 && f.p99 <= 1.0 && f.worst <= 1.0;
            std::printf("%-8s %9.2f %8zu %11.4f %11.4f %11.4f  %s\n", f.scene.c_str(), f.loadMs, f.frames,
                        f.median, f.p99, f.worst, verdict(met));
        }
        const double peak = peakMegabytes();
        std::printf("peak memory %.1f MB (target <= 100 MB): %s\n", peak, verdict(peak <= 100));
    }

    if (parts.arena && !benchArena(parts.arenaSizes, arenaSeconds, verdict, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    if (parts.store) {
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
    }
    if (parts.window) verdict(benchWindow(o));
    std::printf("\n%s\n", allMet ? "every target met" : "some targets MISSED");
    return 0;
}

} // namespace app
