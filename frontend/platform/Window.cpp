#include "frontend/platform/Window.h"

#include <sys/resource.h>

#include <SDL.h>

#include <cstdio>

#include "engine/services/ConfigFile.h"
#include "frontend/frame/Frame.h"
#include "frontend/hud/Settings.h"
#include "frontend/platform/KeyNames.h"
#include "frontend/platform/SdlPlatform.h"

namespace fe {

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

constexpr double kFrameSeconds = 1.0 / 60;

} // namespace

WindowOutcome runWindow(eng::World& world, const WindowOptions& options, std::string& message) {
    const bool capture = !options.screenshot.empty();
    SdlPlatform::Options how;
    // A screenshot is 1280 x 720 unless asked otherwise, whatever was kept.
    how.width = options.width > 0 ? options.width : capture ? 1280 : 0;
    how.height = options.height > 0 ? options.height : capture ? 720 : 0;
    how.besideWidth = options.besideWidth;
    if (!capture) how.kept = PlayerSettings::load(eng::ConfigFile(options.settingsFile)).window;
    how.verbose = options.verbose;
    how.noVsync = capture || options.uncapped;
    how.silent = capture; // nobody listens, and the machine may have no sound card
    SdlPlatform::Opened opened;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::open(how, opened, message);
    if (!platform)
        return opened == SdlPlatform::Opened::NoDisplay ? WindowOutcome::NoDisplay : WindowOutcome::Failed;

    // Pads SDL does not know yet: the player's mappings, then the game's (SDL's own format).
    for (const std::string& db :
         {eng::userConfigDir() + "/gamecontrollerdb.txt", world.dataDir() + "/gamecontrollerdb.txt"}) {
        int added = 0;
        const std::string said = addPadMappings(db, &added);
        if (added > 0)
            world.log().line(said);
        else if (!said.empty())
            world.log().error(said);
    }
    world.app().openUrlHandler = [](const std::string& url) {
        const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        return web && SDL_OpenURL(url.c_str()) == 0;
    };
    FrameOptions run;
    run.screenshot = options.screenshot;
    run.frames = options.frames;
    run.closeAfter = options.closeAfter;
    run.uncapped = options.uncapped;
    run.fixedStep = options.fixedStep;
    run.inspect = options.inspect;
    run.overlays = options.overlays;
    run.select = options.select;
    run.settingsFile = options.settingsFile;
    run.openScene = options.openScene;
    run.edit = options.edit;

    WindowOutcome outcome = WindowOutcome::Closed;
    int frames = 0;
    const double started = platform->seconds(), startedCpu = cpuSeconds();
    {
        Frame frame(world, *platform, run);
        for (;;) {
            const double at = platform->seconds();
            const Frame::Outcome out = frame.run();
            if (out == Frame::Outcome::Failed) {
                message = frame.message();
                outcome = WindowOutcome::Failed;
            }
            if (out != Frame::Outcome::Going) break;
            // Paced by sleeping even with vsync on: a swap that does not wait (software drivers,
            // a hidden window) would otherwise spin a whole core. A screenshot run keeps real
            // time too, so outside input can reach it.
            if (!options.uncapped) platform->sleepRest(at, kFrameSeconds);
        }
        frame.finishDrawing();
        frames = frame.framesRun();
    }
    // Its size and place are kept for the next start, full screen apart.
    if (auto place = platform->place(options.besideWidth); place && !capture) {
        PlayerSettings kept;
        kept.window = *place;
        eng::ConfigFile file(options.settingsFile);
        kept.saveWindow(file, world.log());
    }
    if (options.measure && frames > 0) {
        const double seconds = platform->seconds() - started;
        // Every thread's time, the software renderer's among them.
        const double cpu = cpuSeconds() - startedCpu;
        std::printf("%d frames in %.2f s: %.0f frames a second, %.0f%% of a core\n", frames, seconds,
                    frames / seconds, 100 * cpu / seconds);
    }
    // The window goes at once; the sound device and the libraries wind down behind it.
    platform->hide();
    world.app().openUrlHandler = nullptr;
    return outcome;
}

} // namespace fe
