// The trigger pass with many moving volumes, against testing every pair; and character motion
// through a crowded level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Footprint.h"

using namespace eng;

namespace {

// The area stays the same while the count grows, so density grows too: 4000 volumes over 40,000
// square metres leave 10 for each.
constexpr float kArea = 200; // metres on each side
// Seconds in one physics step; at the top speed of 4 along an axis a volume moves 0.08.
constexpr float kStep = 0.02f;

// Volumes of a crowded level: character reaches, pickups, area triggers, a few long walls.
struct Crowd {
    // Both lists run in parallel: the velocity at an index belongs to the shape at that index.
    std::vector<Shape> shapes;
    std::vector<Vec3> velocities;

    // The fixed seed gives equal crowds for equal counts, so the two trigger benchmarks work on
    // the same volumes and movement. Adding or reordering a random draw changes every volume after
    // it.
    explicit Crowd(int count, uint32_t seed = 7) {
        std::mt19937 rng(seed);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        for (int i = 0; i < count; ++i) {
            const Vec3 c{uniform(0, kArea), 0, uniform(0, kArea)};
            // Cycles through the four kinds, so 1000 volumes hold 250 of each.
            switch (i % 4) {
            case 0:
                shapes.push_back(Sphere{c, uniform(0.5f, 2)});
                break;
            case 1:
                shapes.push_back(Capsule{c, uniform(0.4f, 1.5f), 2});
                break;
            case 2:
                shapes.push_back(Box{c, {uniform(0.5f, 3), 1, uniform(0.5f, 3)}, uniform(-180, 180)});
                break;
            default:
                shapes.push_back(Sphere{c, uniform(1, 3)});
                break;
            }
            velocities.push_back({uniform(-4, 4), 0, uniform(-4, 4)});
        }
    }

    // One physics step of movement, bouncing off the edges of the area.
    void move() {
        for (size_t i = 0; i < shapes.size(); ++i) {
            Vec3 c = centerOf(shapes[i]) + velocities[i] * kStep;
            // Only the velocity turns here; the shape still takes the position just outside. From
            // 199.97 at speed 4 it goes to 200.05, and the next step brings it back to 199.97.
            if (c.x < 0 || c.x > kArea) velocities[i].x = -velocities[i].x;
            if (c.z < 0 || c.z > kArea) velocities[i].z = -velocities[i].z;
            shapes[i] = withCenter(shapes[i], c);
        }
    }
};

// Times movement, handing the new shapes to the world and the step itself, so the figure includes
// the cost of updating every volume.
void BM_PhysicsStepMovingTriggers(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    CollisionWorld world;
    std::vector<BodyId> ids;
    for (const Shape& s : crowd.shapes)
        ids.push_back(world.add({s, true}));
    std::vector<PairEvent> events;
    // Nothing moves in these steps, and they run before the timed loop, so first-time growth is
    // left out of the figure.
    for (int i = 0; i < 50; ++i)
        world.step(events); // warm the buffers
    size_t reported = 0;
    for (auto _ : state) {
        crowd.move();
        for (size_t i = 0; i < ids.size(); ++i)
            world.setShape(ids[i], crowd.shapes[i]);
        world.step(events);
        reported += events.size();
        benchmark::DoNotOptimize(events.data());
    }
    // An average: 5000 events over 1000 timed steps show as 5.
    state.counters["events/step"] = double(reported) / double(state.iterations());
}
BENCHMARK(BM_PhysicsStepMovingTriggers)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The same work testing every pair with the same exact test (shapes prepared once per step,
// bounds checked first), for comparison.
void BM_PhysicsAllPairsMovingTriggers(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    std::vector<physics_detail::Footprint> footprints(crowd.shapes.size());
    std::vector<physics_detail::Aabb> bounds(crowd.shapes.size());
    std::vector<uint64_t> pairs;
    size_t reported = 0;
    for (auto _ : state) {
        crowd.move();
        for (size_t i = 0; i < crowd.shapes.size(); ++i) {
            footprints[i] = physics_detail::footprintOf(crowd.shapes[i]);
            bounds[i] = physics_detail::boundsOf(footprints[i], 1e-3f);
        }
        pairs.clear();
        for (size_t i = 0; i < footprints.size(); ++i) {
            // Starting after i visits each pair once and never a volume with itself; 4000 volumes
            // still make 7,998,000 pairs.
            for (size_t j = i + 1; j < footprints.size(); ++j) {
                const auto &a = bounds[i], &b = bounds[j];
                // Rejects on the ground plane only, leaving height to the exact test. The
                // comparisons are strict, so bounds that just touch go on to it.
                if (a.min.x > b.max.x || b.min.x > a.max.x || a.min.z > b.max.z || b.min.z > a.max.z)
                    continue;
                // Packs the pair into one number, the smaller index in the upper half: 1 and 2
                // give 4294967298.
                if (physics_detail::overlaps(footprints[i], footprints[j]))
                    pairs.push_back((uint64_t(i) << 32) | j);
            }
        }
        reported += pairs.size();
        benchmark::DoNotOptimize(pairs.data());
    }
    // Counts the overlaps present in each step, while the other benchmark counts reported events,
    // so the two counters need not agree.
    state.counters["pairs/step"] = double(reported) / double(state.iterations());
}
BENCHMARK(BM_PhysicsAllPairsMovingTriggers)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// One character motor move through a level of 1,000 solids and triggers.
void BM_PhysicsSlideMove(benchmark::State& state) {
    Crowd crowd(1000);
    CollisionWorld world;
    // The crowd stands still here. Even places get the flag that the trigger benchmark gives to
    // all its volumes, so half of the crowd differs in kind.
    for (size_t i = 0; i < crowd.shapes.size(); ++i)
        world.add({crowd.shapes[i], i % 2 == 0});
    Capsule heroine{{kArea / 2, 0, kArea / 2}, 0.4f, 1.8f};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> turn(-1, 1);
    Vec3 heading{0.1f, 0, 0.05f};
    int n = 0;
    for (auto _ : state) {
        // A new direction every 50 moves, always 0.1 long, keeps her from spending the whole run
        // against one obstacle.
        if (++n % 50 == 0) heading = Vec3{turn(rng), 0, turn(rng)}.normalized() * 0.1f;
        heroine.center += world.slideMove(heroine, heading);
        // Holds her at least one metre inside the edges, between 1 and 199, so she does not wander
        // out of the crowd.
        heroine.center.x = std::clamp(heroine.center.x, 1.0f, kArea - 1);
        heroine.center.z = std::clamp(heroine.center.z, 1.0f, kArea - 1);
        benchmark::DoNotOptimize(heroine.center);
    }
}
BENCHMARK(BM_PhysicsSlideMove)->Unit(benchmark::kMicrosecond);

} // namespace
