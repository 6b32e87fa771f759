#include "frontend/platform/Window.h"

#include <sys/resource.h>

#include <cstdlib>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/media/AudioSource.h"
#include "engine/services/ConfigFile.h"
#include "engine/services/Store.h"
#include "engine/ui/Image.h"
#include "frontend/frame/DrawDataCopy.h"
#include "frontend/frame/FrameFingerprint.h"
#include "frontend/frame/RenderThread.h"
#include "frontend/frame/ScreenSleep.h"
#include "frontend/gl/Gl.h"
#include "frontend/gl/LevelPictures.h"
#include "frontend/gl/Renderer3D.h"
#include "frontend/gl/Screenshot.h"
#include "frontend/hud/Hud.h"
#include "frontend/hud/Settings.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/Feedback.h"
#include "frontend/platform/AudioOut.h"
#include "frontend/platform/Icon.h"
#include "frontend/platform/KeyNames.h"
#include "frontend/platform/QuietStderr.h"
#include "frontend/sound/SoundTap.h"
#include "frontend/view/SceneView.h"
#include "frontend/workbench/Workbench.h"

namespace fe {

namespace {

/// The window's sound sink lasts as long as the window.
struct SinkScope {
    explicit SinkScope(AudioOut* audio) {
        if (audio)
            SoundTap::sink = [audio](const eng::PlayedSound& s) { audio->play(s.clip, s.volume, s.pitch); };
    }
    ~SinkScope() { SoundTap::sink = nullptr; }
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

/// What the drawing thread needs of one frame, built while the frame before it is drawn.
struct FramePlan {
    bool covered = false; // the screen cleared to one colour instead of the 3D view
    float cover[3] = {};
    FrameGeometry geometry;
    Mat4 viewProj;
    int width = 0, height = 0;
    DrawDataCopy ui;
    bool present = true;
};

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    ~SdlSession() {
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

} // namespace

WindowOutcome runWindow(eng::World& world, const WindowOptions& options, std::string& message) {
    // Touches arrive as touches; no mouse copies of them, and no touch copies of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The libraries' probing noise stays out of the terminal until the window stands.
    QuietStderr hush(!options.verbose);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        message = SDL_GetError();
        SDL_Quit();
        return WindowOutcome::NoDisplay;
    }
    SdlSession sdl;
    // Without a display SDL falls back to drawing into memory: nobody would see that window.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        message = "no screen to show a window on (only SDL's '" + driver + "' video driver)";
        return WindowOutcome::NoDisplay;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 refuses a desktop context: it is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl.window =
        SDL_CreateWindow("Rodaz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        message = SDL_GetError();
        return WindowOutcome::NoDisplay;
    }
    sdl.gl = SDL_GL_CreateContext(sdl.window);
    if (!sdl.gl) {
        message = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return WindowOutcome::NoDisplay;
    }
    setWindowIcon(sdl.window);
    SDL_GL_MakeCurrent(sdl.window, sdl.gl);
    const bool capture = !options.screenshot.empty();
    // With or without vsync the loop paces itself to about 60 frames a second.
    if (capture || options.uncapped || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    TypeSet type;
    auto bakeType = [&](bool first) {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl.window, &w, &h);
        std::string typeMessage;
        if (!type.build(*io.Fonts, {static_cast<float>(w), static_cast<float>(h)}, world.dataDir(),
                        typeMessage) &&
            first)
            std::fprintf(stderr, "rodaz play: %s\n", typeMessage.c_str());
    };
    bakeType(true);
    ImGui_ImplSDL2_InitForOpenGL(sdl.window, sdl.gl);
    ImGui_ImplOpenGL3_Init(gl::kShaderVersion);
    sdl.imgui = true;
    ImGui_ImplOpenGL3_CreateDeviceObjects(); // here, so that starting a frame needs no GL call

    Renderer3D renderer;
    if (!renderer.init(message)) return WindowOutcome::Failed;
    AudioOut audio;
    std::string audioError;
    // A screenshot run is silent: nobody listens, and the machine may have no sound card.
    const bool audible = !capture && audio.open(audioError);
    hush.end();
    if (!audible && !capture)
        std::fprintf(stderr, "rodaz play: no sound device (%s), so the game plays silent\n",
                     audioError.c_str());
    SinkScope sinkScope(audible ? &audio : nullptr);
    std::optional<SoundCues> cues; // listens only when someone can hear
    if (audible) cues.emplace();

    world.app().openUrlHandler = [](const std::string& url) {
        const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        return web && SDL_OpenURL(url.c_str()) == 0;
    };

    InputMapper input(world);
    SceneView view;
    Hud hud(type);
    LevelPictures levelPictures(options.openScene);
    hud.setLevelPictures(&levelPictures);
    ViewFrame frame;
    pic::Feedback feedback;
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1; // the mouse is pointer -1
    SDL_GameController* pad = nullptr;
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 started = last;
    const double startedCpu = cpuSeconds();
    uint64_t shownScene = 0, shownUi = 0; // fingerprints of the 3D view and the interface on screen
    Uint64 shownAt = 0;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    // The player's settings live in a file of their own; an older save's move there once.
    eng::ConfigFile settingsFile(options.settingsFile);
    for (const std::string& problem : settingsFile.problems())
        world.log().error(problem);
    if (!PlayerSettings::moveFromSave(world.store(), settingsFile, world.log()))
        world.store().keepThroughDeleteAll(PlayerSettings::kOldSavePrefix); // not moved: not erased either
    PlayerSettings settings = PlayerSettings::load(settingsFile, &world.log());
    // A screenshot shows the window as asked, whatever the save says about full screen.
    bool fullscreen = settings.fullScreen && !capture;
    if (fullscreen) SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    audio.setVolumes(settings.music / 100.0f, settings.effects / 100.0f);
    SettingsPanel settingsPanel(world, settings, settingsFile);
    input.setOwnControls(&settingsPanel);
    hud.setSettingsPanel(&settingsPanel);
    int frameNo = 0;
    int framesRun = 0; // every frame, counted or not for a screenshot or closing
    int scenesSeen = -1;
    SDL_EnableScreenSaver(); // SDL holds it off by default; the game says when to
    bool awake = false;
    Workbench workbench(world);
    workbench.open = options.inspect;
    workbench.wholeFrames = options.fixedStep;
    if (std::string unknown; !workbench.switchOverlays(options.overlays, unknown)) {
        message = "no overlay '" + unknown +
                  "' (colliders, navmesh, agents, waypoints, frustum, labels, behind, all)";
        return WindowOutcome::Failed;
    }
    bool selectPending = !options.select.empty();
    // Made after everything holding GL objects, so that it hands the context back before they go.
    RenderThread drawing(
        [&sdl](bool current) { return SDL_GL_MakeCurrent(sdl.window, current ? sdl.gl : nullptr) == 0; });
    FramePlan plans[2];
    int planned = 0; // the plan handed over last; the other is free to fill

    while (!world.app().quitRequested) {
        int winW = 0, winH = 0, pixW = 0, pixH = 0;
        SDL_GetWindowSize(sdl.window, &winW, &winH);
        SDL_GL_GetDrawableSize(sdl.window, &pixW, &pixH);
        const int gameW = workbench.gameWidth(winW);
        const int gamePixW = winW > 0 ? gameW * pixW / winW : pixW;
        input.setScreen({static_cast<float>(gameW), static_cast<float>(winH)});
        input.recordInto(workbench.recorder.actions());
        // Pointers over the workbench's panel, and keys while one of its text fields is typed
        // in, are the workbench's alone.
        const bool panelTyping = workbench.open && ImGui::GetIO().WantTextInput;
        auto overPanel = [&](int x) { return workbench.open && x >= gameW; };

        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            switch (e.type) {
            case SDL_QUIT:
                world.app().quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A press on the workbench's widgets is theirs, not a tap on the game.
                if (e.type == SDL_MOUSEBUTTONDOWN && ImGui::GetIO().WantCaptureMouse) break;
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN && overPanel(e.button.x)) break;
                input.pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, -1,
                              {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                input.pointer(PointerPhase::Move, -1,
                              {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.type == SDL_FINGERDOWN && overPanel(static_cast<int>(e.tfinger.x * winW))) break;
                if (e.type == SDL_FINGERDOWN) fingers.emplace(e.tfinger.fingerId, nextFinger++);
                auto it = fingers.find(e.tfinger.fingerId);
                if (it == fingers.end()) break;
                PointerPhase ph = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                  : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                           : PointerPhase::Move;
                input.pointer(ph, it->second, {e.tfinger.x * winW, e.tfinger.y * winH});
                if (ph == PointerPhase::Up) fingers.erase(it);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    fullscreen = !fullscreen;
                    drawing.wait(); // the window changes while no frame is on its way to it
                    SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    settings.fullScreen = fullscreen;
                    settings.save(settingsFile, world.log());
                    break;
                }
                if (e.key.keysym.sym == SDLK_F1) {
                    if (!e.key.repeat) workbench.open = !workbench.open;
                    break;
                }
                if (panelTyping) break;
                input.keyDown(engineKeyName(e.key.keysym.sym), e.key.repeat != 0);
                break;
            case SDL_KEYUP:
                input.keyUp(engineKeyName(e.key.keysym.sym));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad) pad = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
                    SDL_GameControllerClose(pad);
                    pad = nullptr;
                    input.setPadStick({0, 0});
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* name = SDL_GameControllerGetStringForButton(
                        static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                    input.padButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
            }
        }
        if (pad) {
            auto axis = [&](SDL_GameControllerAxis a) {
                return SDL_GameControllerGetAxis(pad, a) / 32767.0f;
            };
            input.setPadStick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
        }
        if (world.app().quitRequested) break;

        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / ticks);
        last = now;
        if (capture || options.fixedStep) dt = 1.0f / 60.0f; // the same moment on every machine
        dt = std::min(dt, 0.1f);

        input.beforeFrame();
        if (world.hasScene() && !world.scene().findSystem<SoundTap>()) world.scene().system<SoundTap>();
        workbench.stepWorld(dt);
        // A scene loaded in the step has no tap yet: its first sounds are taken here.
        if (world.hasScene() && !world.scene().findSystem<SoundTap>()) SoundTap::drain(world.scene());
        if (cues) {
            for (const auto& heard : cues->observe(world))
                audio.play(heard.cue, heard.voice);
            audio.setMusic(cues->mood(), cues->fight());
        }
        if (world.app().quitRequested) break;
        if (world.hasScene() && world.scenesLoaded() != scenesSeen) {
            scenesSeen = world.scenesLoaded();
            std::printf("now in scene '%s'\n", world.sceneName().c_str());
            std::fflush(stdout);
        }
        if (keepScreenAwake(world) != awake) {
            awake = !awake;
            awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }

        if (selectPending && world.hasScene()) {
            selectPending = false;
            if (!workbench.select(options.select))
                std::fprintf(stderr, "no object '%s' to select\n", options.select.c_str());
        }
        pic::Picture& picture = input.framePicture();
        feedback.observe(world, picture);
        if (world.hasScene())
            view.collect(picture, world.scene(), world.time().realtime, frame);
        else
            frame = ViewFrame{};
        workbench.adjustView(frame);
        const bool always = capture || options.uncapped;
        // The same picture as the one on screen is not drawn again (a still menu sleeps), but
        // once a second it is, in case the window was covered.
        const uint64_t sceneFingerprint = always ? 0
                                                 : frameFingerprint(frame, nullptr, gamePixW, pixH) ^
                                                       uint64_t(pixW) * 0x9E3779B97F4A7C15ull;
        const bool sceneChanged = always || sceneFingerprint != shownScene || now - shownAt > ticks;
        // An interface picture over the whole screen hides the view: the screen is cleared to
        // its colour instead of drawing the view and filling every pixel again over it.
        const pic::Element* backdrop = workbench.open ? nullptr : Hud::backdrop(picture, input.screen());
        hud.setBackdropCleared(backdrop != nullptr);

        if (type.needsRebuild(input.screen())) { // a new screen size gets type baked for it
            drawing.wait();
            bakeType(false);
            drawing.run([] {
                ImGui_ImplOpenGL3_DestroyFontsTexture();
                ImGui_ImplOpenGL3_CreateFontsTexture();
            });
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        hud.draw(world, picture, input);
        if (settingsPanel.takeChanged()) {
            audio.setVolumes(settings.music / 100.0f, settings.effects / 100.0f);
            if (settings.fullScreen != fullscreen) {
                fullscreen = settings.fullScreen;
                drawing.wait();
                SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
        }
        workbench.draw(frame, winW, winH);
        if (workbench.open) input.forgetPicture(); // its live edits change the world without a step
        ImGui::Render();
        // A card asked for this frame shows from the next.
        if (levelPictures.waiting()) drawing.run([&] { levelPictures.drawNext(renderer); });
        const uint64_t uiFingerprint = always ? 0 : frameFingerprint(ViewFrame{}, ImGui::GetDrawData(), 0, 0);
        const bool redraw = sceneChanged || uiFingerprint != shownUi;

        ++framesRun;
        const bool shot = capture && ++frameNo >= options.frames;
        if (redraw) {
            shownScene = sceneFingerprint;
            shownUi = uiFingerprint;
            shownAt = now;
            planned ^= 1;
            FramePlan& plan = plans[planned]; // the other one may still be on its way to the screen
            plan.covered = backdrop != nullptr;
            if (backdrop) {
                const eng::Color c = static_cast<const eng::Image*>(backdrop->widget)->color;
                const ImU32 u =
                    ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, 1}); // as the interface rounds it
                plan.cover[0] = (u >> IM_COL32_R_SHIFT & 255) / 255.0f;
                plan.cover[1] = (u >> IM_COL32_G_SHIFT & 255) / 255.0f;
                plan.cover[2] = (u >> IM_COL32_B_SHIFT & 255) / 255.0f;
            } else {
                plan.width = gamePixW;
                plan.height = pixH;
                plan.viewProj = Renderer3D::viewProjection(frame, gamePixW, pixH);
                plan.geometry.build(frame, plan.viewProj, static_cast<float>(pixH));
            }
            plan.ui.take(*ImGui::GetDrawData());
            plan.present = !shot; // a screenshot reads the frame before it is shown
            drawing.post([&plan, &renderer, window = sdl.window] {
                if (plan.covered)
                    renderer.cover(plan.cover[0], plan.cover[1], plan.cover[2]);
                else
                    renderer.draw(plan.geometry, plan.viewProj, plan.width, plan.height);
                ImGui_ImplOpenGL3_RenderDrawData(plan.ui.data());
                if (plan.present) SDL_GL_SwapWindow(window);
            });
        }
        if (shot) {
            Picture shown;
            drawing.run([&] {
                glFinish();
                shown = readFramebuffer(pixW, pixH);
            });
            if (!writePng(options.screenshot, shown)) {
                message = "cannot write the screenshot '" + options.screenshot + "'";
                return WindowOutcome::Failed;
            }
            break;
        }
        if (!capture && options.closeAfter > 0 && ++frameNo >= options.closeAfter) break;
        // Paced by sleeping even with vsync on: a swap that does not wait (software drivers,
        // a hidden window) would otherwise spin a whole core. A screenshot run keeps real time
        // too, so outside input can reach it.
        if (!options.uncapped) {
            double spent = (SDL_GetPerformanceCounter() - now) / ticks;
            if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
        }
    }
    drawing.wait();
    if (options.measure && framesRun > 0) {
        const double seconds = (SDL_GetPerformanceCounter() - started) / ticks;
        // Every thread's time, the software renderer's among them.
        const double cpu = cpuSeconds() - startedCpu;
        std::printf("%d frames in %.2f s: %.0f frames a second, %.0f%% of a core\n", framesRun, seconds,
                    framesRun / seconds, 100 * cpu / seconds);
    }
    // The window goes at once; the sound device and the libraries wind down behind it.
    SDL_HideWindow(sdl.window);
    SDL_PumpEvents();
    if (pad) SDL_GameControllerClose(pad);
    world.app().openUrlHandler = nullptr;
    return WindowOutcome::Closed;
}

} // namespace fe
