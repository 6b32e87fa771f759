#pragma once
// Full screen that fills the screen with or without a window manager. It is asked of the window
// manager; when none answers (the window keeps its old size while SDL believes it has the
// display's), it is done by hand: a borderless window over the whole display. The size the
// layout follows is the window's real one, asked of the display server, never an assumed one.
#include <SDL.h>

namespace fe {

class FullScreen {
  public:
    explicit FullScreen(SDL_Window* window) : window_(window) {}
    void set(bool on);
    bool on() const { return on_; }
    /// Each frame: corrects `w` and `h` (window units) to the window's real size, and fills the
    /// display by hand once a request has gone unanswered for a while.
    void frame(int& w, int& h);

  private:
    SDL_Window* window_;
    bool on_ = false;
    bool byHand_ = false;
    int waited_ = 0;
    SDL_Rect before_{}; // the window's place before it was filled by hand
};

/// The window's size as the display server has it (X11); false where SDL's own is the truth.
bool realWindowSize(SDL_Window* window, int& w, int& h);

} // namespace fe
