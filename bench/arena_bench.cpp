// Soldiers of the real templates chasing the heroine in a big arena: the per-frame cost of the
// whole simulation (behaviours, physics steps, triggers, navigation, animation) as they grow.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "game/GameTypes.h"
#include "game/enemies/WaypointSoldiers.h"
#include "game/heroine/PlayerAttributes.h"

namespace {

namespace fs = std::filesystem;

// A data folder with the real templates and animators and one generated arena scene.
std::string arenaData(int soldiers) {
    fs::path root = fs::temp_directory_path() / ("rodaz-arena-" + std::to_string(::getpid()));
    fs::path real = RODAZ_DATA_DIR;
    if (!fs::exists(root)) {
        fs::create_directories(root / "scenes");
        for (const char* sub : {"templates", "animators", "dialogues"})
            if (fs::exists(real / sub)) fs::copy(real / sub, root / sub, fs::copy_options::recursive);
        std::ofstream(root / "build.json") << R"({ "scenes": ["Arena"] })";
    }
    const float side = std::max(60.0f, std::sqrt(float(soldiers)) * 3.0f);
    std::ofstream scene(root / "scenes" / "Arena.json");
    scene << R"({ "objects": [ { "name": "Floor", "components": [ { "type": "Ground", "size": [)" << side << ", 0, "
          << side << R"(] } ] },
        { "name": "Camera", "tag": "MainCamera", "position": [0, 20, -20], "rotation": [45, 0, 0],
          "components": [ { "type": "Camera" } ] },
        { "name": "Rodaz", "template": "Rodaz", "position": [0, 0, 0] })";
    const int perRow = int(std::ceil(std::sqrt(float(soldiers))));
    for (int i = 0; i < soldiers; ++i) {
        float x = -side * 0.45f + side * 0.9f * float(i % perRow) / float(perRow);
        float z = -side * 0.45f + side * 0.9f * float(i / perRow) / float(perRow);
        scene << ",\n { \"name\": \"S" << i << "\", \"template\": \"Enemy2\", \"position\": [" << x << ", 0, " << z
              << "], \"components\": [ { \"type\": \"Enemy2AI\", \"Target\": \"Rodaz\" } ] }";
    }
    scene << "\n] }\n";
    return root.string();
}

void BM_ArenaSoldiersChasing(benchmark::State& state) {
    const int soldiers = int(state.range(0));
    std::string error;
    auto rt = app::Runtime::create({arenaData(soldiers), ":memory:", 1}, error);
    if (!rt) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::resetProcessValues();
    if (!rt->world.loadSceneNow("Arena", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt->world.step(1.0f / 60.0f);
    rt->world.scene().find("Rodaz")->getComponent<game::PlayerAttributes>()->AssignHealth(1.0f);
    // Engaged, as a wake-up area would do it.
    for (auto& o : rt->world.scene().objects())
        if (auto* ai = o->getComponent<game::Enemy2AI>()) ai->HasAttacked = true;
    for (int i = 0; i < 30; ++i) rt->world.step(1.0f / 60.0f); // everyone under way
    // The heroine runs round a wide circle so that the chase never ends.
    eng::GameObject* hero = rt->world.scene().find("Rodaz");
    const float radius = std::max(60.0f, std::sqrt(float(soldiers)) * 3.0f) * 0.3f;
    auto* vitals = hero->getComponent<game::PlayerAttributes>();
    int frame = 0;
    for (auto _ : state) {
        vitals->AssignHealth(1.0f); // she outlives any crowd
        float a = float(frame++) / 60.0f * 3.0f / radius;
        hero->setPosition({radius * std::cos(a), 0, radius * std::sin(a)});
        rt->world.step(1.0f / 60.0f);
    }
    int moving = 0;
    for (auto& o : rt->world.scene().objects())
        if (auto* a = o->getComponent<eng::NavAgent>(); a && a->velocity().length() > 0.2f) ++moving;
    state.counters["soldiers"] = soldiers;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_ArenaSoldiersChasing)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
