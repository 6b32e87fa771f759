#include "app/Demo.h"

namespace app {

void DemoTicker::start() { after(1.0f, [this] { tick(); }); }

void DemoTicker::tick() {
    ++ticks;
    log().line("tick " + std::to_string(ticks));
    after(1.0f, [this] { tick(); });
}

void DemoPause::frame() {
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
    if (n != count) log().line(tag + " count " + std::to_string(n));
    count = n;
}

void registerDemoTypes() {
    auto& r = eng::TypeRegistry::instance();
    if (r.find("DemoTicker")) return;
    r.add<DemoTicker>("DemoTicker");
    r.add<DemoPause>("DemoPause");
    r.add<DemoSpawner>("DemoSpawner");
    r.add<DemoCensus>("DemoCensus");
}

} // namespace app
