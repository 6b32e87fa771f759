#include "app/ArenaRun.h"

#include <cmath>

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

} // namespace app
