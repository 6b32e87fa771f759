#include <cstdio>
#include <cstdlib>

#include "app/Commands.h"
#include "app/Runtime.h"
#include "engine/services/Store.h"

namespace app {

namespace {
// Without a window: play the scene headless for a while and show its log.
int playHeadless(Runtime& rt, const std::string& scene, double seconds) {
    rt.world.log().addSink(eng::Log::terminalSink());
    std::string error;
    if (!rt.world.loadSceneNow(scene, error)) {
        std::fprintf(stderr, "cannot load scene '%s': %s\n", scene.c_str(), error.c_str());
        return 1;
    }
    const float dt = 1.0f / 60.0f;
    for (int f = 0; f < static_cast<int>(seconds * 60) && !rt.world.app().quitRequested; ++f) rt.world.step(dt);
    std::printf("played '%s' headless for %.0f s of game time\n", rt.world.sceneName().c_str(), seconds);
    return 0;
}
} // namespace

int play(const CommonOptions& o, const std::string& scene, const std::string& screenshot, double after) {
    std::string error;
    auto rt = Runtime::create({o.dataDir, o.savePath.empty() ? eng::defaultSavePath() : o.savePath, 1}, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string name = scene;
    if (name.empty()) name = rt->world.buildOrder().empty() ? "" : rt->world.buildOrder()[0];
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        int n = std::atoi(name.c_str());
        if (n < 0 || n >= static_cast<int>(rt->world.buildOrder().size())) {
            std::fprintf(stderr, "no scene number %d in the build order\n", n);
            return 1;
        }
        name = rt->world.buildOrder()[n];
    }
    (void)screenshot;
    return playHeadless(*rt, name, after > 0 ? after : 10.0);
}

} // namespace app
