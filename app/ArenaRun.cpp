#include "app/ArenaRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "app/ArenaData.h"
#include "app/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "game/GameTypes.h"
#include "game/enemies/WaypointSoldiers.h"
#include "game/heroine/PlayerAttributes.h"

namespace app {

std::unique_ptr<ArenaRun> ArenaRun::start(int soldiers, std::string& error) {
    std::unique_ptr<ArenaRun> run(new ArenaRun);
    run->soldiers_ = soldiers;
    run->rt_ = Runtime::create({writeArenaData(soldiers), ":memory:", 1}, error);
    if (!run->rt_) return nullptr;
    game::resetProcessValues();
    eng::World& w = run->rt_->world;
    if (!w.loadSceneNow("Arena", error)) return nullptr;
    w.step(1.0f / 60.0f);
    // Engaged, as a wake-up area would do it.
    for (auto& o : w.scene().objects())
        if (auto* ai = o->getComponent<game::Enemy2AI>()) ai->HasAttacked = true;
    // frame_ keeps counting from here, so the heroine's circle goes on without a jump when the
    // caller takes over.
    for (int i = 0; i < 30; ++i)
        run->frame();
    return run;
}

ArenaRun::~ArenaRun() = default;

void ArenaRun::frame() {
    eng::World& w = rt_->world;
    eng::GameObject* hero = w.scene().find("Rodaz");
    if (!hero) return;
    hero->getComponent<game::PlayerAttributes>()->AssignHealth(1.0f); // she outlives any crowd
    const float radius = arenaSide(soldiers_) * 0.3f;
    // The angle is distance over radius, so she covers 3 metres a second in an arena of any size.
    // For 1,000 soldiers the radius is about 28.5 metres and a lap takes about a minute.
    float a = float(frame_++) / 60.0f * 3.0f / radius;
    hero->setPosition({radius * std::cos(a), 0, radius * std::sin(a)});
    w.step(1.0f / 60.0f);
}

int ArenaRun::moving() const {
    int n = 0;
    for (auto& o : rt_->world.scene().objects())
        if (auto* a = o->getComponent<eng::NavAgent>(); a && a->velocity().length() > 0.2f) ++n;
    return n;
}

ArenaRun::Spacing ArenaRun::spacing() const {
    struct Body {
        float x, z, r;
    };
    std::vector<Body> bodies;
    float maxR = 0;
    for (auto& o : rt_->world.scene().objects())
        if (auto* a = o->getComponent<eng::NavAgent>(); a && a->isActiveAndEnabled()) {
            const eng::Vec3 p = o->position();
            bodies.push_back({p.x, p.z, a->radius});
            maxR = std::max(maxR, a->radius);
        }
    if (bodies.size() < 2 || maxR <= 0) return {0, 0};
    // Binned by twice the largest radius: any pair closer than its radii sum shares a 3x3 block.
    const float cell = 2 * maxR;
    std::map<std::pair<int, int>, std::vector<int>> grid;
    auto cellOf = [&](float v) { return int(std::floor(v / cell)); };
    for (int i = 0; i < int(bodies.size()); ++i)
        grid[{cellOf(bodies[i].x), cellOf(bodies[i].z)}].push_back(i);
    Spacing closest{1, 1e9};
    for (int i = 0; i < int(bodies.size()); ++i) {
        const Body& a = bodies[i];
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                auto it = grid.find({cellOf(a.x) + dx, cellOf(a.z) + dz});
                if (it == grid.end()) continue;
                for (int j : it->second) {
                    if (j <= i) continue;
                    const Body& b = bodies[j];
                    const double d = std::hypot(a.x - b.x, a.z - b.z);
                    closest = closest.worse({d / (a.r + b.r), std::min(d, double(a.r + b.r))});
                }
            }
    }
    return closest;
}

double ArenaRun::unloadMs() {
    auto s = std::chrono::steady_clock::now();
    rt_->world.scene().clear();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count();
}

} // namespace app
