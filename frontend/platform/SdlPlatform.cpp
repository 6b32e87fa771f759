#include "frontend/platform/SdlPlatform.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frontend/frame/FramePlan.h"
#include "frontend/gl/Gl.h"
#include "frontend/platform/DisplayLoss.h"
#include "frontend/platform/Icon.h"
#include "frontend/platform/KeyNames.h"
#include "frontend/platform/QuietStderr.h"

namespace fe {

namespace {
/// The desktop's scale: its dots per inch over 96, in quarter steps, 1 to 4.
float desktopScaleOf(int display) {
    float dpi = 0;
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) return 1;
    return std::clamp(std::round(dpi / 96 * 4) / 4, 1.0f, 4.0f);
}
} // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::open(const Options& options, Opened& opened, std::string& message) {
    opened = Opened::NoDisplay;
    // Touches arrive as touches; no mouse copies of them, and no touch copies of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The libraries' probing noise stays out of the terminal until the window stands.
    QuietStderr hush(!options.verbose);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        message = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> p(new SdlPlatform);
    p->sdl_ = true;
    // Without a display SDL falls back to drawing into memory: nobody would see that window.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        message = "no screen to show a window on (only SDL's '" + driver + "' video driver)";
        return nullptr;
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
    // It opens at the size asked for, else where it was left, else at a size that fits the
    // display at the desktop's scale.
    p->desktopScale_ = desktopScaleOf(0);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    const WindowOpening opening = openingWindow(options.kept, options.width, options.height,
                                                {usable.x, usable.y, usable.w, usable.h}, p->desktopScale_);
    const int x = opening.centred ? int(SDL_WINDOWPOS_CENTERED) : opening.place.x;
    const int y = opening.centred ? int(SDL_WINDOWPOS_CENTERED) : opening.place.y;
    p->window_ =
        SDL_CreateWindow("Rodaz", x, y, opening.place.width + options.besideWidth, opening.place.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
        message = SDL_GetError();
        return nullptr;
    }
    p->full_ = std::make_unique<FullScreen>(p->window_);
    p->gl_ = SDL_GL_CreateContext(p->window_);
    if (!p->gl_) {
        message = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    setWindowIcon(p->window_);
    endWithOwnLineWhenTheDisplayGoes();
    SDL_GL_MakeCurrent(p->window_, p->gl_);
    // With or without vsync the loop paces itself to about 60 frames a second.
    if (options.noVsync || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(p->window_, p->gl_);
    ImGui_ImplOpenGL3_Init(gl::kShaderVersion);
    p->imgui_ = true;

    opened = Opened::Failed;
    if (!p->renderer_->init(message)) return nullptr;
    std::string audioError;
    p->audible_ = !options.silent && p->audio_->open(audioError);
    hush.end();
    if (!p->audible_ && !options.silent)
        std::fprintf(stderr, "rodaz play: no sound device (%s), so the game plays silent\n",
                     audioError.c_str());
    p->ticks_ = static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_EnableScreenSaver(); // SDL holds it off by default; the game says when to
    opened = Opened::Yes;
    return p;
}

SdlPlatform::~SdlPlatform() {
    textures_.reset();
    renderer_.reset();
    audio_.reset();
    if (pad_) SDL_GameControllerClose(pad_);
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
}

Platform::Size SdlPlatform::size() const {
    Size s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    SDL_GL_GetDrawableSize(window_, &s.pixelWidth, &s.pixelHeight);
    // Window units are pixels where the drawable is as large (X11): the desktop's scale is then
    // the size of their points, and the real size is the display server's, whatever SDL believes
    // (full screen that no window manager answered). Elsewhere the system scales them itself.
    if (s.pixelWidth == s.width && s.pixelHeight == s.height) {
        realWindowSize(window_, s.width, s.height);
        s.pixelWidth = s.width;
        s.pixelHeight = s.height;
        s.density = desktopScale_;
    }
    return s;
}

double SdlPlatform::seconds() const {
    return SDL_GetPerformanceCounter() / ticks_;
}

void SdlPlatform::pollEvents(PlatformEvents& to) {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    full_->frame(winW, winH);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
        case SDL_QUIT:
            to.quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) to.focusLost();
            // Leaving pauses a level; coming back finds it paused.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                to.away(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED)
                to.away(false);
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) to.mouseLeft();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_MIDDLE || e.button.button == SDL_BUTTON_RIGHT)
                to.mouseButton(e.button.button == SDL_BUTTON_MIDDLE ? 2 : 3,
                               e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                               {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (e.button.button != SDL_BUTTON_LEFT) break;
            to.pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, -1,
                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break; // a finger's come as its own events
            for (int button : {2, 3})
                if (e.motion.state & SDL_BUTTON(button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_RIGHT))
                    to.mouseButton(button, PointerPhase::Move,
                                   {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            // Without the left button down it only hovers: the focus follows it, and in an edit the
            // handle under it lights.
            to.pointer(PointerPhase::Move, -1,
                       {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                to.wheel(
                    static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.type == SDL_FINGERDOWN) fingers_.emplace(e.tfinger.fingerId, nextFinger_++);
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            const int id = it->second;
            if (phase == PointerPhase::Up) fingers_.erase(it);
            to.pointer(phase, id, {e.tfinger.x * winW, e.tfinger.y * winH});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            to.key(engineKeyNameAt(e.key.keysym.scancode, e.key.keysym.sym), e.type == SDL_KEYDOWN,
                   e.key.repeat != 0);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                to.padStick({0, 0});
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                to.padButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
        }
    }
    if (pad_) {
        auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad_, a) / 32767.0f; };
        to.padStick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    }
}

void SdlPlatform::startInterfaceFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
}

void SdlPlatform::setFullScreen(bool on) {
    full_->set(on);
}

std::optional<PlayerSettings::Place> SdlPlatform::place(int besideWidth) const {
    if (full_->on()) return std::nullopt;
    PlayerSettings::Place at;
    SDL_GetWindowPosition(window_, &at.x, &at.y);
    SDL_GetWindowSize(window_, &at.width, &at.height);
    at.width = std::max(1, at.width - besideWidth);
    return at;
}

void SdlPlatform::keepAwake(bool on) {
    on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

RenderThread::MakeCurrent SdlPlatform::contextMover() {
    return [this](bool current) { return SDL_GL_MakeCurrent(window_, current ? gl_ : nullptr) == 0; };
}

void SdlPlatform::uploadType() {
    if (!typeUploaded_) { // the first time with the rest of the backend's objects
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        typeUploaded_ = true;
        return;
    }
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void SdlPlatform::draw(FramePlan& plan) {
    if (plan.covered)
        renderer_->cover(plan.cover[0], plan.cover[1], plan.cover[2]);
    else
        renderer_->draw(plan.geometry, plan.viewProj, plan.width, plan.height);
    ImGui_ImplOpenGL3_RenderDrawData(plan.ui.data());
    if (plan.present) SDL_GL_SwapWindow(window_);
}

Screenshot SdlPlatform::readScreen(int width, int height) {
    glFinish();
    return readFramebuffer(width, height);
}

unsigned SdlPlatform::drawIntoTexture(const ViewFrame& view, int width, int height) {
    return textures_->draw(*renderer_, view, width, height);
}

void SdlPlatform::sleepRest(double startedAt, double seconds) const {
    const double spent = this->seconds() - startedAt;
    if (spent < seconds) SDL_Delay(static_cast<Uint32>((seconds - spent) * 1000));
}

void SdlPlatform::hide() {
    SDL_HideWindow(window_);
    SDL_PumpEvents();
}

} // namespace fe
