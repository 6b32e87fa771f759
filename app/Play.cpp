#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/Autoplay.h"
#include "app/Commands.h"
#include "app/RunLog.h"
#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/services/Store.h"
#include "game/DataRules.h"
#ifdef RODAZ_HAS_FRONTEND
#include "frontend/hud/Settings.h"
#include "frontend/platform/Window.h"
#endif

namespace app {

namespace {
// Without a window: play the scene headless for a while and show its log.
int playHeadless(Runtime& rt, double seconds) {
    const float dt = 1.0f / 60.0f;
    // The count is fixed before the first step, 600 steps for 10 seconds, and a quit request ends
    // the loop early.
    for (int f = 0; f < static_cast<int>(seconds * 60) && !rt.world.app().quitRequested; ++f)
        rt.world.step(dt);
    std::printf("played '%s' headless for %.0f s of game time\n", rt.world.sceneName().c_str(), seconds);
    return 0;
}
} // namespace

bool parseWindowSize(const std::string& text, std::pair<int, int>& size) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto [afterW, e1] = std::from_chars(text.data(), text.data() + x, w);
    auto [afterH, e2] = std::from_chars(text.data() + x + 1, end, h);
    if (e1 != std::errc{} || e2 != std::errc{} || afterW != text.data() + x || afterH != end) return false;
    if (w < 320 || h < 200 || w > 16384 || h > 16384) return false;
    size = {w, h};
    return true;
}

int play(const CommonOptions& o, const std::string& scene, const std::string& screenshot, double after,
         int frames, const std::string& replayFile, const InspectOptions& inspect, bool uncapped,
         bool measure, std::pair<int, int> size) {
    std::string error;
    // A replay starts where it was recorded, with its seed, and never touches the player's save.
    eng::Replay replay;
    if (!replayFile.empty() && !eng::Replay::load(replayFile, replay, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string save = !replayFile.empty()  ? ":memory:"
                             : o.savePath.empty() ? eng::defaultSavePath()
                                                  : o.savePath;
    auto rt = Runtime::create({o.dataDir, save, replayFile.empty() ? 1 : replay.seed}, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string name = replayFile.empty() ? scene : replay.scene;
    if (name.empty()) name = rt->world.buildOrder().empty() ? "" : rt->world.buildOrder()[0];
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        int n = std::atoi(name.c_str());
        if (n < 0 || n >= static_cast<int>(rt->world.buildOrder().size())) {
            std::fprintf(stderr, "no scene number %d in the build order\n", n);
            return 1;
        }
        name = rt->world.buildOrder()[n];
    }

    // Broken data is refused at the door, with its messages, rather than met in the middle of a level.
    if (auto problems = rt->content.checkAll(rt->world); !problems.empty()) {
        for (auto& p : problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        std::fprintf(stderr, "rodaz play: the data has %zu problem%s; `rodaz check` lists them\n",
                     problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    rt->world.log().addSink(eng::Log::terminalSink());
    if (!rt->world.loadSceneNow(name, error)) {
        std::fprintf(stderr, "cannot load scene '%s': %s\n", name.c_str(), error.c_str());
        return 1;
    }
    // A crash report names the scene it happened in.
    rt->world.addFrameHook([w = &rt->world] { RunLog::setScene(w->sceneName()); });
    RunLog::setScene(rt->world.sceneName());
    // For the crash report's test: a crash of the kind asked for, a few frames in.
    if (const char* crash = std::getenv("RODAZ_TEST_CRASH"); crash && *crash) {
        const std::string kind = crash;
        rt->world.addFrameHook([kind, w = &rt->world] {
            if (w->time().frameCount < 3) return;
            if (kind == "abort") std::abort();
            std::raise(SIGSEGV);
        });
    }
    // The recorded actions reach the world at the start of their frames, as they first did.
    eng::PlayerInput input(rt->world, &rt->ads);
    size_t next = 0;
    if (!replayFile.empty())
        rt->world.addFrameHook([&] {
            const auto frame = uint64_t(rt->world.time().frameCount);
            while (next < replay.actions.size() && replay.actions[next].frame <= frame)
                input.apply(replay.actions[next++]);
        });

#ifdef RODAZ_HAS_FRONTEND
    fe::WindowOptions window;
    window.screenshot = screenshot;
    window.uncapped = uncapped;
    window.measure = measure || uncapped;
    window.verbose = o.verbose;
    window.fixedStep = !replayFile.empty();
    window.settingsFile = fe::settingsPath();
    window.inspect = inspect.open || !inspect.overlays.empty() || !inspect.select.empty();
    if (window.inspect) window.besideWidth = 560; // the game keeps its own width beside the panel
    window.width = size.first;
    window.height = size.second;
    window.overlays = inspect.overlays;
    window.select = inspect.select;
    window.openScene = [dataDir = o.dataDir](const std::string& scene) -> std::shared_ptr<eng::World> {
        std::string why;
        std::shared_ptr<Runtime> apart = Runtime::create({dataDir, ":memory:", 1}, why);
        if (!apart || !apart->world.loadSceneNow(scene, why)) return nullptr;
        return {apart, &apart->world};
    };
    // The workbench's Edit switch: the game's rules beside the edit, and F5 plays it here.
    window.edit.addRules = [](eng::ContentLibrary& lib) { game::addDataRules(lib); };
    window.edit.playing = &rt->content;
    if (frames > 0) window.frames = frames;
    if (frames > 0 && screenshot.empty())
        window.closeAfter = frames;
    else if (after > 0)
        window.frames = std::max(1, static_cast<int>(std::lround(after * 60)));
    std::string message;
    switch (fe::runWindow(rt->world, window, message)) {
    case fe::WindowOutcome::Closed:
        return 0;
    case fe::WindowOutcome::Failed:
        std::fprintf(stderr, "rodaz play: %s\n", message.c_str());
        return 1;
    case fe::WindowOutcome::NoDisplay:
        if (!screenshot.empty()) {
            std::fprintf(stderr, "rodaz play: no display could be opened (%s), so no screenshot\n",
                         message.c_str());
            return 1;
        }
        if (scene.empty() && replayFile.empty()) {
            std::fprintf(stderr,
                         "rodaz play: no display (%s), so the bot plays level 1 here instead; for the "
                         "window, run it from a desktop session\n",
                         message.c_str());
            AutoplayOptions bot;
            bot.until = "Lvl1Interlude";
            CommonOptions inMemory = o;
            inMemory.savePath.clear(); // the bot never plays on the player's save
            return autoplayCommand(inMemory, bot);
        }
        std::fprintf(stderr, "rodaz play: no display could be opened (%s); playing headless instead\n",
                     message.c_str());
        break;
    }
#else
    (void)inspect;
    if (!screenshot.empty()) {
        std::fprintf(stderr, "rodaz play: this build has no window, so no screenshot\n");
        return 1;
    }
    std::fprintf(stderr, "rodaz play: this build has no window; playing headless instead\n");
#endif
    return playHeadless(*rt, after > 0 ? after : 10.0);
}

} // namespace app
