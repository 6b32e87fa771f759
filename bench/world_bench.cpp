// Whole-frame costs of the engine: a large scene counted by tag every frame, and navigation
// agents chasing a moving target.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

using testkit::FnSource;

struct Spinner : Behaviour {
    float angle = 0;
    void frame() override { angle += 1.0f; }
};

struct TagCounter : Behaviour {
    int count = 0;
    void frame() override { count = scene().countWithTag("Enemy"); }
};

// `objects` objects with a behaviour each, `tagged` of them tagged, and one census per frame.
void BM_FrameWithCensus(benchmark::State& state) {
    const int objects = int(state.range(0)), tagged = int(state.range(1));
    World world;
    FnSource source;
    source.fill = [&](Scene& s) {
        for (int i = 0; i < objects; ++i) {
            GameObject* o = s.createObject("O" + std::to_string(i));
            o->addComponent<Spinner>();
            if (i < tagged) o->setTag("Enemy");
        }
        s.createObject("Census")->addComponent<TagCounter>();
    };
    world.setSceneSource(&source);
    world.setBuildOrder({"Big"});
    std::string err;
    world.loadSceneNow("Big", err);
    for (auto _ : state)
        world.step(1.0f / 60.0f);
    state.counters["objects"] = objects;
    state.counters["tagged"] = tagged;
}
BENCHMARK(BM_FrameWithCensus)
    ->Args({2000, 200})
    ->Args({2000, 20})
    ->Args({20000, 200})
    ->Unit(benchmark::kMicrosecond);

// Only the census: it must grow with the tagged objects, not with the scene.
void BM_CensusOnly(benchmark::State& state) {
    const int objects = int(state.range(0)), tagged = int(state.range(1));
    World world;
    FnSource source;
    source.fill = [&](Scene& s) {
        for (int i = 0; i < objects; ++i) {
            GameObject* o = s.createObject("O" + std::to_string(i));
            if (i % (objects / tagged) == 0) o->setTag("Enemy");
        }
    };
    world.setSceneSource(&source);
    world.setBuildOrder({"Big"});
    std::string err;
    world.loadSceneNow("Big", err);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n += world.scene().countWithTag("Enemy"));
}
BENCHMARK(BM_CensusOnly)->Args({2000, 200})->Args({20000, 200})->Args({2000, 20});

// Agents on an 80 x 80 floor with pillars, re-planning toward a target that circles the field.
void BM_NavAgentsChasing(benchmark::State& state) {
    const int agents = int(state.range(0));
    World world;
    FnSource source;
    GameObject* target = nullptr;
    std::vector<NavAgent*> chasers;
    source.fill = [&](Scene& s) {
        s.createObject("Floor")->addComponent<Ground>()->size = {80, 0, 80};
        for (int i = 0; i < 16; ++i) {
            GameObject* p = s.createObject("Pillar" + std::to_string(i));
            p->setLocalPosition({-30.0f + 20.0f * float(i % 4), 1, -30.0f + 20.0f * float(i / 4)});
            p->addComponent<BoxCollider>()->size = {3, 2, 3};
        }
        target = s.createObject("Target");
        for (int i = 0; i < agents; ++i) {
            GameObject* o = s.createObject("Agent" + std::to_string(i));
            float a = float(i) * 0.37f, r = 10.0f + float(i % 25);
            o->setLocalPosition({r * std::cos(a), 0, r * std::sin(a)});
            chasers.push_back(o->addComponent<NavAgent>());
        }
    };
    world.setSceneSource(&source);
    world.setBuildOrder({"Chase"});
    std::string err;
    world.loadSceneNow("Chase", err);
    world.step(1.0f / 60.0f); // builds the mesh
    int frame = 0;
    for (auto _ : state) {
        float t = float(frame) / 60.0f;
        target->setPosition({25.0f * std::cos(t * 0.3f), 0, 25.0f * std::sin(t * 0.3f)});
        // Each agent re-plans twice a second, spread over the frames.
        for (size_t i = size_t(frame % 30); i < chasers.size(); i += 30)
            chasers[i]->setDestination(target->position());
        world.step(1.0f / 60.0f);
        ++frame;
    }
    state.counters["agents"] = agents;
}
BENCHMARK(BM_NavAgentsChasing)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
