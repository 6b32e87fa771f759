/*
 * Small behaviours that log, pause, spawn, count, chase and toggle, registered by name for the
 * type registry. Repeated work is a chain: start() schedules a callback, which schedules its own
 * successor.
 */
#include "app/Demo.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"

namespace app {

void DemoTicker::start() {
    after(1.0f, [this] { tick(); });
}

void DemoTicker::tick() {
    ++ticks;
    log().line("tick " + std::to_string(ticks));
    after(1.0f, [this] { tick(); });
}

void DemoPause::frame() {
    // Real time, because game time stands still at scale 0 and would never reach resumeAt. The end
    // mark is excluded: with 2.5 and 4.0, play resumes at exactly 4.0.
    double now = time().realtime;
    time().timeScale = (now >= pauseAt && now < resumeAt) ? 0.0f : 1.0f;
}

void DemoSpawner::start() {
    after(spawnAfter, [this] {
        eng::GameObject* copy = world().instantiate(prefab, gameObject().position() + eng::Vec3{2, 0, 0});
        if (!copy) return;
        ++spawned;
        log().line("spawned " + copy->name());
        scene().destroy(copy, lifetime);
    });
}

void DemoCensus::frame() {
    int n = scene().countWithTag(tag);
    // The count starts at -1, so the first frame logs even a count of 0.
    if (n != count) log().line(tag + " count " + std::to_string(n));
    count = n;
}

void DemoChaser::start() {
    replan();
}

void DemoChaser::replan() {
    if (auto* agent = gameObject().getComponent<eng::NavAgent>(); agent && target)
        agent->setDestination(target->position());
    // Scheduled even without an agent or target, so a target set later is still picked up.
    after(replanEvery, [this] { replan(); });
}

void DemoChaser::frame() {
    if (!target) return;
    eng::Vec3 d = target->position() - gameObject().position();
    // Height is ignored: an offset of (3, 5, 4) counts as 5.
    d.y = 0;
    closest = std::min(closest, d.length());
}

void DemoSwitch::start() {
    after(period, [this] { flip(); });
}

void DemoSwitch::flip() {
    if (target) {
        target->setActive(!target->activeSelf());
        ++switches;
    }
    after(period, [this] { flip(); });
}

void registerDemoTypes() {
    auto& r = eng::TypeRegistry::instance();
    // The types are added together, so finding the first means a repeated call has nothing to do.
    if (r.find("DemoTicker")) return;
    r.add<DemoTicker>("DemoTicker");
    r.add<DemoPause>("DemoPause");
    r.add<DemoSpawner>("DemoSpawner");
    r.add<DemoCensus>("DemoCensus");
    r.add<DemoChaser>("DemoChaser");
    r.add<DemoSwitch>("DemoSwitch");
    r.add<DemoZone>("DemoZone");
}

} // namespace app
