#include "app/Runtime.h"

#include <cstdlib>

#include "app/Demo.h"
#include "engine/content/EngineTypes.h"
#include "engine/services/Store.h"
#include "game/GameTypes.h"

namespace app {

std::string defaultDataDir() {
    if (const char* d = std::getenv("RODAZ_DATA"); d && *d) return d;
    return RODAZ_DATA_DIR;
}

void registerAllTypes() {
    eng::registerEngineTypes();
    game::registerGameTypes();
    registerDemoTypes();
}

std::unique_ptr<Runtime> Runtime::create(const RuntimeOptions& options, std::string& error) {
    registerAllTypes();
    std::unique_ptr<Runtime> rt(new Runtime(options.dataDir.empty() ? defaultDataDir() : options.dataDir));
    std::vector<std::string> order;
    if (!rt->content.loadBuildOrder(order, error)) return nullptr;
    rt->world.setBuildOrder(order);
    rt->world.setSceneSource(&rt->content);
    rt->world.setDataDir(rt->content.dataDir());
    auto store = eng::Store::open(options.savePath, &error);
    if (!store) return nullptr;
    eng::World* w = &rt->world;
    store->setErrorHandler([w](const std::string& message) { w->log().error(message); });
    rt->world.setStore(std::move(store));
    rt->world.random().reseed(options.seed);
    rt->world.app().platform = "Android";
    return rt;
}

} // namespace app
