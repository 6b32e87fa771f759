// The game in a browser page. The page has fetched the data into /data before this runs; here the
// save folder is mounted on the browser's lasting storage and read back, the game starts on it,
// every commit of the save is copied back to that storage, and the browser calls the window's
// frame once per animation frame: no loop of our own, single-threaded.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/frame/Frame.h"
#include "frontend/hud/Settings.h"
#include "frontend/platform/SdlPlatform.h"
#include "web/PictureJson.h"
#include "web/WebPlatform.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kSaveDir = "/saves";
constexpr const char* kSavePath = "/saves/save.db";
constexpr const char* kConfigDir = "/saves/config";

/// Everything the page's game holds. It lives until the page goes: the browser calls back into
/// it between frames, long after main has returned.
struct WebGame {
    std::unique_ptr<app::Runtime> rt;
    std::unique_ptr<web::WebPlatform> platform;
    std::unique_ptr<fe::Frame> frame;
    int frames = 0;
    std::string picture; // the last picture asked for, kept while the page reads it
};
WebGame* page = nullptr;

EM_JS(void, mountSaves, (const char* folder), {
    Module.rodazSaves.mount(
        UTF8ToString(folder), function(err) {
            Module.ccall('rodaz_begin', null, ['string'],
                         [err ? (err.name || 'error') + ': ' + (err.message || err) : ""]);
        });
});

EM_JS(void, copySaves, (), { Module.rodazSaves.copy(); });

/// The scene the page's address names (?scene=NAME), or an empty string; freed by the caller.
EM_JS(char*, askedScene, (), {
    var name = new URLSearchParams(location.search).get("scene") || "";
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
});

EM_JS(void, showProblem, (const char* title, const char* text), {
    var box = document.getElementById('problem');
    if (!box) return;
    box.querySelector('h1').textContent = UTF8ToString(title);
    box.querySelector('p').textContent = UTF8ToString(text);
    document.getElementById('loading').hidden = true;
    box.hidden = false;
});

EM_JS(void, showNotice, (const char* text), {
    var notice = document.getElementById('notice');
    if (!notice) return;
    var line = UTF8ToString(text);
    notice.textContent = line;
    notice.hidden = line.length == 0;
});

EM_JS(void, listenForSaveFailures, (), {
    Module.rodazSaveFailed = function(why) {
        Module.ccall('rodaz_save_failed', null, ['string'], [why]);
    };
    Module.rodazSaveKept = function() {
        Module.ccall('rodaz_save_kept', null, [], []);
    };
});

EM_JS(void, openPage, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

EM_JS(void, leaveFullScreen, (), {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function(){});
});

/// A page is left by closing its tab, and its full screen by the settings' switch or the
/// browser's own key or gesture: the main menu shows no Quit, and a level's pause menu keeps
/// Main menu for leaving a level, with no Quit game beside it.
void leaveNoQuit(eng::World& world) {
    if (!world.hasScene()) return;
    const bool menu = !world.buildOrder().empty() && world.sceneName() == world.buildOrder()[0];
    eng::GameObject* quit = world.scene().find(menu ? "Canvas/QuitButton" : "LevelPanel/PauseMenu/Exit");
    if (!quit || !quit->activeSelf()) return;
    quit->setActive(false);
    // The pause menu's panel ends under Main menu, as if it had always had three buttons.
    const auto* button = quit->getComponent<eng::Button>();
    eng::GameObject* panel = menu ? nullptr : world.scene().find("LevelPanel/PauseMenu/Backdrop");
    auto* backdrop = panel ? panel->getComponent<eng::Image>() : nullptr;
    if (!button || !backdrop) return;
    const float gap = button->size.y + 10;
    backdrop->size.y -= gap;
    backdrop->offset.y += gap / 2;
}

/// One frame, as the browser asks for it.
void tick() {
    eng::World& world = page->rt->world;
    leaveNoQuit(world);
    const fe::Frame::Outcome out = page->frame->run();
    if (++page->frames == 1)
        EM_ASM({
            if (Module.rodazFirstFrame) Module.rodazFirstFrame();
        });
    if (out == fe::Frame::Outcome::Failed) {
        emscripten_cancel_main_loop();
        std::fprintf(stderr, "rodaz: %s\n", page->frame->message().c_str());
        showProblem("Rodaz stopped", page->frame->message().c_str());
    } else if (out == fe::Frame::Outcome::Done) {
        // A page is not closed by its game: Quit leaves full screen and goes back to the menu.
        world.app().quitRequested = false;
        leaveFullScreen();
        const std::string menu = world.buildOrder().empty() ? "" : world.buildOrder()[0];
        std::string error;
        if (!menu.empty() && world.sceneName() != menu && !world.loadSceneNow(menu, error))
            std::fprintf(stderr, "cannot load scene '%s': %s\n", menu.c_str(), error.c_str());
    }
}

/// The message a full or refused browser storage gets: the store's own words for a full disk.
std::string storageMessage(const std::string& why) {
    return "save file '" + std::string(kSavePath) +
           "': could not save: the browser's storage is full or refused (" + why +
           "); progress made now is not kept";
}

} // namespace

extern "C" {

/// The save folder is read back (or could not be: `why`); the game starts.
EMSCRIPTEN_KEEPALIVE void rodaz_begin(const char* why) {
    if (why && *why) {
        // Private modes and full storage refuse IndexedDB: the game plays, and says it forgets.
        const std::string message = storageMessage(why);
        std::fprintf(stderr, "%s\n", message.c_str());
        showNotice(message.c_str());
    }
    // The settings file lives under the save folder, so that it is kept as the save is.
    setenv("XDG_CONFIG_HOME", kConfigDir, 1);
    std::string error;
    page = new WebGame;
    page->rt = app::Runtime::create({kDataDir, kSavePath, 1}, error);
    if (!page->rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        showProblem("Rodaz cannot start", error.c_str());
        return;
    }
    eng::World& world = page->rt->world;
    if (auto problems = page->rt->content.checkAll(world); !problems.empty()) {
        for (const std::string& p : problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        showProblem("Rodaz cannot start", (problems.front() + " (and " + std::to_string(problems.size() - 1) +
                                           " more problems in the data)")
                                              .c_str());
        return;
    }
    world.log().addSink(eng::Log::terminalSink());
    world.store().setCommitHook([] { copySaves(); });
    listenForSaveFailures();
    // The page's address may name the scene to start in (?scene=Lvl2), as --scene does.
    std::string first = world.buildOrder().empty() ? "" : world.buildOrder()[0];
    if (char* asked = askedScene()) {
        if (*asked) first = asked;
        std::free(asked);
    }
    if (!world.loadSceneNow(first, error)) {
        const std::string message = "cannot load scene '" + first + "': " + error;
        std::fprintf(stderr, "%s\n", message.c_str());
        showProblem("Rodaz cannot start", message.c_str());
        return;
    }
    EM_ASM({
        if (Module.rodazStarted) Module.rodazStarted();
    });

    // The window: the canvas, a WebGL 2 context, the interface's backends, the sound device.
    fe::SdlPlatform::Options how;
    how.width = EM_ASM_INT({ return window.innerWidth; });
    how.height = EM_ASM_INT({ return window.innerHeight; });
    fe::SdlPlatform::Opened opened;
    std::unique_ptr<fe::SdlPlatform> sdl = fe::SdlPlatform::open(how, opened, error);
    if (!sdl) {
        std::fprintf(stderr, "rodaz: %s\n", error.c_str());
        showProblem("Rodaz cannot draw here", error.c_str());
        return;
    }
    page->platform = std::make_unique<web::WebPlatform>(std::move(sdl));
    world.app().openUrlHandler = [](const std::string& url) {
        const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        if (web) openPage(url.c_str());
        return web;
    };
    fe::FrameOptions run;
    run.settingsFile = fe::settingsPath();
    run.openScene = [](const std::string& scene) -> std::shared_ptr<eng::World> {
        std::string why;
        std::shared_ptr<app::Runtime> apart = app::Runtime::create({kDataDir, ":memory:", 1}, why);
        if (!apart || !apart->world.loadSceneNow(scene, why)) return nullptr;
        return {apart, &apart->world};
    };
    page->frame = std::make_unique<fe::Frame>(world, *page->platform, run);
    // The browser's own pace: one frame per animation frame.
    emscripten_set_main_loop(tick, 0, false);
}

/// A copy of the save to the browser's storage failed: said like a full disk, kept on screen.
EMSCRIPTEN_KEEPALIVE void rodaz_save_failed(const char* why) {
    const std::string message = storageMessage(why ? why : "");
    if (page && page->rt)
        page->rt->world.log().error(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
    showNotice(message.c_str());
}

/// A copy was kept again after one failed: the warning goes.
EMSCRIPTEN_KEEPALIVE void rodaz_save_kept() {
    showNotice("");
}

/// The page was put away (another tab, the home screen, a call: hidden, or left) or is back: the
/// player leaving, as a desktop window losing its focus is. A level in play pauses on its pause
/// menu, and the return finds it there, never straight in a fight.
EMSCRIPTEN_KEEPALIVE void rodaz_away(int left) {
    if (page && page->platform) page->platform->away(left != 0);
}

/// For tests: the frame's picture as JSON (web/PictureJson.h), and how many frames have run.
EMSCRIPTEN_KEEPALIVE const char* rodaz_picture() {
    if (!page || !page->frame) return "null";
    // The picture is laid out in canvas pixels; the page's taps are in CSS pixels.
    const pic::Picture& shown = page->frame->picture();
    std::vector<web::OwnControl> controls;
    for (const fe::OwnControls::Control& c : page->frame->settingsPanel().shown(shown.screen))
        controls.push_back({c.name, c.rect});
    page->picture =
        web::pictureJson(shown, page->rt->world.sceneName(), page->platform->cssScale(), controls);
    return page->picture.c_str();
}
/// The share of the device's pixels drawn now, in percent (the resolution scale).
EMSCRIPTEN_KEEPALIVE int rodaz_resolution() {
    return page && page->platform ? page->platform->resolution() : 100;
}
EMSCRIPTEN_KEEPALIVE int rodaz_frames() {
    return page ? page->frames : 0;
}

/// For tests: a saved value, and a write of one as the game makes it.
EMSCRIPTEN_KEEPALIVE int rodaz_saved(const char* key) {
    return page && page->rt ? page->rt->world.store().getInt(key) : 0;
}
EMSCRIPTEN_KEEPALIVE int rodaz_save(const char* key, int value) {
    return page && page->rt && page->rt->world.store().setInt(key, value) ? 1 : 0;
}

} // extern "C"

int main() {
    // The rest happens in rodaz_begin once the folder is read back; the page stays alive.
    mountSaves(kSaveDir);
    return 0;
}
