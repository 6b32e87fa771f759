#include "frontend/platform/FullScreen.h"

#include <SDL_syswm.h>

namespace fe {

bool realWindowSize(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Xlib is SDL's own, already loaded: asked for by name, so the game links nothing more.
    using GetGeometry =
        int (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    static void* xlib = SDL_LoadObject("libX11.so.6");
    static auto geometry =
        xlib ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(xlib, "XGetGeometry")) : nullptr;
    if (!geometry) return false;
    Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    if (!geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border,
                  &depth) ||
        width == 0 || height == 0)
        return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
#else
    (void)window;
    (void)w;
    (void)h;
    return false;
#endif
}

void FullScreen::set(bool on) {
    if (on == on_) return;
    on_ = on;
    waited_ = 0;
    if (on) {
        SDL_GetWindowPosition(window_, &before_.x, &before_.y);
        SDL_GetWindowSize(window_, &before_.w, &before_.h);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (byHand_) {
        byHand_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, before_.w, before_.h);
        SDL_SetWindowPosition(window_, before_.x, before_.y);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
}

void FullScreen::frame(int& w, int& h) {
    int realW = 0, realH = 0;
    if (!realWindowSize(window_, realW, realH)) return;
    const bool answered = realW == w && realH == h;
    w = realW;
    h = realH;
    // A window manager takes a frame or a few to answer; none has after half a second.
    if (!on_ || byHand_ || answered || ++waited_ < 30) return;
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    byHand_ = true;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

} // namespace fe
