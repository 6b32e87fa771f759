#pragma once
// The desktop's platform for the frame: an SDL2 window with an OpenGL 3.3 core context, Dear
// ImGui's SDL and OpenGL backends, SDL's events, gamepad and sound device, and the 3D renderer.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "frontend/frame/Platform.h"
#include "frontend/gl/Renderer3D.h"
#include "frontend/gl/ViewTextures.h"
#include "frontend/hud/Settings.h"
#include "frontend/platform/AudioOut.h"
#include "frontend/platform/FullScreen.h"

struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;

namespace fe {

class SdlPlatform : public Platform {
  public:
    struct Options {
        /// The game's size asked for (0: the kept place, else one that fits the display), the
        /// place kept from the last run, and the pixels added beside it for the workbench.
        int width = 0, height = 0;
        PlayerSettings::Place kept;
        int besideWidth = 0;
        /// Lets SDL and the sound and display libraries print their own messages.
        bool verbose = false;
        /// No vsync (a screenshot run, or one measuring how fast it draws).
        bool noVsync = false;
        /// Opens no sound device (a screenshot run: nobody listens).
        bool silent = false;
    };
    enum class Opened { Yes, NoDisplay, Failed };

    /// Opens the window, its context, the interface's backends and the sound device; null with
    /// why in `message` (NoDisplay: no screen to show a window on).
    static std::unique_ptr<SdlPlatform> open(const Options& options, Opened& opened, std::string& message);
    ~SdlPlatform() override;

    SDL_Window* window() const { return window_; }

    Size size() const override;
    double seconds() const override;
    void pollEvents(PlatformEvents& to) override;
    void startInterfaceFrame() override;
    void setFullScreen(bool on) override;
    void keepAwake(bool on) override;
    AudioOut* audio() override { return audible_ ? audio_.get() : nullptr; }
    RenderThread::MakeCurrent contextMover() override;

    void uploadType() override;
    void draw(FramePlan& plan) override;
    Screenshot readScreen(int width, int height) override;
    unsigned drawIntoTexture(const ViewFrame& view, int width, int height) override;

    /// Waits out what is left of a frame of `seconds` begun at `startedAt` (seconds()).
    void sleepRest(double startedAt, double seconds) const;
    /// Hides the window at once; the libraries wind down behind it.
    void hide();
    /// Where the window stands and its size without the workbench's part; none in full screen.
    std::optional<PlayerSettings::Place> place(int besideWidth) const;

  private:
    SdlPlatform() = default;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<FullScreen> full_;
    float desktopScale_ = 1;
    void* gl_ = nullptr;
    bool imgui_ = false, sdl_ = false, typeUploaded_ = false;
    SDL_GameController* pad_ = nullptr;
    std::map<long long, int> fingers_; // SDL's finger id -> the pointer the frame knows
    int nextFinger_ = 1;               // the mouse is pointer -1
    double ticks_ = 1;
    // Let go before the context and SDL itself.
    std::unique_ptr<AudioOut> audio_ = std::make_unique<AudioOut>();
    bool audible_ = false;
    std::unique_ptr<Renderer3D> renderer_ = std::make_unique<Renderer3D>();
    std::unique_ptr<ViewTextures> textures_ = std::make_unique<ViewTextures>();
};

} // namespace fe
