#pragma once
// What a frame needs of the machine it runs on, and nothing more: the window's size, a clock,
// its events, a place to draw and a sound device. The desktop's is SDL with OpenGL
// (platform/SdlPlatform.h); a browser's main makes its own; a test makes one with no display.
// The frame calls everything here on its own thread, except the drawing calls at the bottom,
// which run on the drawing thread (or on the caller where there is none).
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiScreen.h"
#include "frontend/frame/RenderThread.h"
#include "frontend/gl/Screenshot.h"
#include "frontend/input/InputMapper.h"

namespace fe {

class AudioOut;
struct FramePlan;
struct ViewFrame;

/// What the platform's events become: the frame answers them.
class PlatformEvents {
  public:
    virtual ~PlatformEvents() = default;
    virtual void quit() = 0;
    /// The window lost the keyboard: every key and finger is let go.
    virtual void focusLost() = 0;
    /// The player left (the window lost its focus or was minimised, the page was hidden) or came
    /// back: a running level pauses while away.
    virtual void away(bool left) = 0;
    /// A mouse button or a finger, in window pixels from the top left; the mouse is pointer -1.
    /// The mouse's moves come as Move with or without its button down: with none it hovers.
    virtual void pointer(PointerPhase phase, int pointer, eng::Vec2 at) = 0;
    /// The mouse left the window: nothing is under it any more (the editor's hover goes).
    virtual void mouseLeft() {}
    /// The mouse's middle (2) or right (3) button, and the mouse's moves while it is held; its
    /// wheel, in notches (up is positive). Only the editor's view listens.
    virtual void mouseButton(int /*button*/, PointerPhase /*phase*/, eng::Vec2 /*at*/) {}
    virtual void wheel(float /*notches*/) {}
    /// A key by the engine's name ("A", "Space", "F11", ...).
    virtual void key(const std::string& name, bool down, bool repeat) = 0;
    /// A gamepad's button by SDL's name ("a", "start", "dpup", ...), and its left stick.
    virtual void padButton(const std::string& name, bool down) = 0;
    virtual void padStick(eng::Vec2 axes) = 0;
};

class Platform {
  public:
    struct Size {
        int width = 0, height = 0;           // the window, in its own units (events use them)
        int pixelWidth = 0, pixelHeight = 0; // what is drawn into
        /// Window units per point (the desktop's scale, a browser's device pixel ratio), and the
        /// safe area's insets in window units (notches, rounded corners, a browser's bars): the
        /// layout's plain inputs.
        float density = 1;
        eng::Insets safe;
    };
    virtual ~Platform() = default;

    virtual Size size() const = 0;
    /// Seconds on a steady clock.
    virtual double seconds() const = 0;
    /// Hands every event that is waiting to `to`; never waits for one.
    virtual void pollEvents(PlatformEvents& to) = 0;
    /// Starts the interface's frame (Dear ImGui's backends read the window and the mouse).
    virtual void startInterfaceFrame() = 0;
    /// Called while no frame is on its way to the window.
    virtual void setFullScreen(bool on) = 0;
    /// Whether it is full screen now, where that changes without the game asking (a browser's
    /// first tap, its own key or gesture to leave); -1 where only the game changes it.
    virtual int fullScreenNow() const { return -1; }
    /// Whether a keyboard is at hand from the start (a desktop's; a phone's page has none): the
    /// buttons show their keys until a finger touches the screen, and from any key pressed.
    virtual bool hasKeyboard() const { return true; }
    /// Whether the player can make the window wider (a desktop's window; a phone's page cannot).
    virtual bool resizable() const { return true; }
    /// Holds the screen saver off (true) or lets the screen sleep.
    virtual void keepAwake(bool on) = 0;
    /// Whether it can draw at a share of the screen's pixels (a browser's resolution scale), and
    /// the share the player chose: a percentage, or 0 for the platform's own choice by how late
    /// the frames run.
    virtual bool scalesResolution() const { return false; }
    virtual void setResolution(int /*percent*/) {}
    /// The share drawn at now, in percent.
    virtual int resolution() const { return 100; }
    /// The sound device, or null when the game plays silent.
    virtual AudioOut* audio() = 0;
    /// Moves the drawing context between threads (RenderThread); one that says false keeps the
    /// drawing on the frame's own thread.
    virtual RenderThread::MakeCurrent contextMover() = 0;

    // ---- on the drawing thread ----
    /// Makes the texture of the interface's type from its atlas (again after a new bake).
    virtual void uploadType() = 0;
    /// Draws the plan's view and interface, and shows them unless the plan says not yet.
    virtual void draw(FramePlan& plan) = 0;
    /// What the window shows now, `width` x `height` pixels.
    virtual Screenshot readScreen(int width, int height) = 0;
    /// A texture holding `view`, for the interface to draw; 0 when none can be made.
    virtual unsigned drawIntoTexture(const ViewFrame& view, int width, int height) = 0;
};

} // namespace fe
