// `rodaz edit`: the level editor in the window, over one scene of the data folder.
#include <cstdio>
#include <filesystem>

#include "app/Commands.h"
#include "app/Runtime.h"
#include "game/DataRules.h"
#ifdef RODAZ_HAS_FRONTEND
#include "frontend/hud/Settings.h"
#include "frontend/platform/Window.h"
#endif

namespace app {

int edit(const CommonOptions& o, const EditCommand& e) {
    std::string error;
    if (!eng::ContentLibrary::isSafeName(e.scene)) {
        std::fprintf(stderr, "rodaz edit: '%s' is not a scene's name\n", e.scene.c_str());
        return 1;
    }
    // Play from here plays in a world of its own, on a save in memory unless one is named.
    auto rt = Runtime::create({o.dataDir, o.savePath.empty() ? ":memory:" : o.savePath, 1}, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (std::error_code ec; !std::filesystem::is_regular_file(rt->content.scenePath(e.scene), ec)) {
        std::fprintf(stderr, "rodaz edit: no scene '%s': %s is not there\n", e.scene.c_str(),
                     rt->content.scenePath(e.scene).c_str());
        return 1;
    }
    rt->world.log().addSink(eng::Log::terminalSink());
#ifdef RODAZ_HAS_FRONTEND
    fe::WindowOptions window;
    window.screenshot = e.screenshot;
    window.verbose = o.verbose;
    window.settingsFile = fe::settingsPath();
    window.inspect = true;
    window.width = e.size.first;
    window.height = e.size.second;
    window.besideWidth = 560; // the level keeps its own width beside the panel
    window.edit.scene = e.scene;
    window.edit.select = e.select;
    window.edit.addRules = [](eng::ContentLibrary& lib) { game::addDataRules(lib); };
    window.edit.playing = &rt->content;
    if (e.frames > 0) window.frames = e.frames;
    if (e.frames > 0 && e.screenshot.empty()) window.closeAfter = e.frames;
    std::string message;
    switch (fe::runWindow(rt->world, window, message)) {
    case fe::WindowOutcome::Closed:
        return 0;
    case fe::WindowOutcome::Failed:
        std::fprintf(stderr, "rodaz edit: %s\n", message.c_str());
        return 1;
    case fe::WindowOutcome::NoDisplay:
        std::fprintf(stderr, "rodaz edit: no display could be opened (%s); the editor needs a window\n",
                     message.c_str());
        return 1;
    }
    return 0;
#else
    std::fprintf(stderr, "rodaz edit: the editor needs a window, and this build has none\n");
    return 1;
#endif
}

} // namespace app
