#include "web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <imgui.h>

#include <SDL.h>

#include <cfloat>

namespace web {

namespace {

/// Sizes the canvas's drawing buffer to its size on the page in device pixels times `share`, and
/// writes that size, the canvas's size in CSS pixels and the safe area's insets in CSS pixels
/// (left, right, top, bottom) to `out`. The insets are CSS's env(safe-area-inset-*), read from
/// the page's probe element, whose padding is made of them.
EM_JS(void, measureCanvas, (float share, float* out), {
    var canvas = Module.canvas;
    var box = canvas.getBoundingClientRect();
    var cssW = box.width || window.innerWidth, cssH = box.height || window.innerHeight;
    var ratio = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(cssW * ratio * share)), h = Math.max(1, Math.round(cssH * ratio * share));
    if (canvas.width != w || canvas.height != h) {
        canvas.width = w;
        canvas.height = h;
    }
    var inset = [ 0, 0, 0, 0 ];
    var probe = document.getElementById('safe-area');
    if (probe) {
        var st = getComputedStyle(probe);
        inset = [ st.paddingLeft, st.paddingRight, st.paddingTop, st.paddingBottom ].map(
            function(v) { return Math.max(0, parseFloat(v) || 0); });
    }
    var at = out >> 2;
    HEAPF32[at] = w;
    HEAPF32[at + 1] = h;
    HEAPF32[at + 2] = cssW;
    HEAPF32[at + 3] = cssH;
    for (var i = 0; i < 4; ++i)
        HEAPF32[at + 4 + i] = inset[i];
});

EM_JS(void, pageFullScreen, (bool on), {
    var root = document.documentElement;
    if (on && !document.fullscreenElement && root.requestFullscreen)
        root.requestFullscreen({navigationUI : 'hide'}).catch(function(){});
    else if (!on && document.fullscreenElement && document.exitFullscreen)
        document.exitFullscreen().catch(function(){});
});

EM_JS(bool, pageIsFullScreen, (), { return !!document.fullscreenElement; });

/// A page whose main pointer is a finger is on a phone or a tablet: no keyboard at hand until a
/// key is pressed, and a window nobody widens. A mouse's page is a desktop's.
EM_JS(bool, pageTouchFirst, (), {
    return !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
});

/// A level in play holds the phone's screen on (the page asks the browser's wake lock).
EM_JS(void, pageKeepAwake, (bool on), {
    if (Module.rodazKeepAwake) Module.rodazKeepAwake(on);
});

/// The frame's events, with positions brought from SDL's window units into canvas pixels.
class Scaled : public fe::PlatformEvents {
  public:
    Scaled(fe::PlatformEvents& to, float kx, float ky) : to_(to), kx_(kx), ky_(ky) {}
    void quit() override { to_.quit(); }
    void focusLost() override { to_.focusLost(); }
    void away(bool left) override { to_.away(left); }
    void pointer(fe::PointerPhase phase, int pointer, eng::Vec2 at) override {
        to_.pointer(phase, pointer, {at.x * kx_, at.y * ky_});
    }
    void key(const std::string& name, bool down, bool repeat) override { to_.key(name, down, repeat); }
    void padButton(const std::string& name, bool down) override { to_.padButton(name, down); }
    void padStick(eng::Vec2 axes) override { to_.padStick(axes); }

  private:
    fe::PlatformEvents& to_;
    float kx_, ky_;
};

} // namespace

WebPlatform::WebPlatform(std::unique_ptr<fe::SdlPlatform> sdl)
    : sdl_(std::move(sdl)), touchFirst_(pageTouchFirst()) {
    // SDL sizes the canvas to the device pixel ratio on each resize of the page: the size is
    // ours to choose, so its handler goes. Its window size stays what it was, and positions
    // given in it are scaled from it.
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
    size();
}

fe::Platform::Size WebPlatform::size() const {
    float m[8] = {};
    measureCanvas(scale_.share(), m);
    Size s;
    s.width = s.pixelWidth = static_cast<int>(m[0]);
    s.height = s.pixelHeight = static_cast<int>(m[1]);
    // A CSS pixel is the page's point.
    s.density = m[2] > 0 ? m[0] / m[2] : 1;
    s.safe = {m[4] * s.density, m[5] * s.density, m[6] * s.density, m[7] * s.density};
    measured_ = s;
    return s;
}

void WebPlatform::pollEvents(fe::PlatformEvents& to) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window(), &w, &h);
    Scaled scaled(to, w > 0 ? float(measured_.width) / w : 1, h > 0 ? float(measured_.height) / h : 1);
    sdl_->pollEvents(scaled);
    // The page put away and back between two frames: the frame sees it away for one frame at
    // least, so a level in play pauses before it is back.
    while (!awayQueue_.empty()) {
        const bool left = awayQueue_.front();
        awayQueue_.pop_front();
        if (left) to.focusLost(); // a hidden page hears no finger lift
        to.away(left);
        if (left) break;
    }
    // Auto's resolution follows how late the frames run; a new step is drawn from the next frame.
    scale_.frame(seconds());
}

void WebPlatform::startInterfaceFrame() {
    sdl_->startInterfaceFrame();
    // SDL's backend reads its own window units; the interface is laid out in canvas pixels.
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 from = io.DisplaySize;
    io.DisplaySize = {float(measured_.width), float(measured_.height)};
    io.DisplayFramebufferScale = {1, 1};
    if (from.x > 0 && from.y > 0 && io.MousePos.x > -FLT_MAX)
        io.MousePos = {io.MousePos.x * io.DisplaySize.x / from.x, io.MousePos.y * io.DisplaySize.y / from.y};
}

void WebPlatform::setFullScreen(bool on) {
    pageFullScreen(on);
}

bool WebPlatform::hasKeyboard() const {
    return !touchFirst_;
}

bool WebPlatform::resizable() const {
    return !touchFirst_;
}

int WebPlatform::fullScreenNow() const {
    return pageIsFullScreen() ? 1 : 0;
}

void WebPlatform::keepAwake(bool on) {
    pageKeepAwake(on);
}

void WebPlatform::setResolution(int percent) {
    scale_.choose(percent);
}

} // namespace web
