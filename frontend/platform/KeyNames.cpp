#include "frontend/platform/KeyNames.h"

#include <SDL_keycode.h>

namespace fe {

std::string engineKeyName(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    switch (k) {
    case SDLK_SPACE:
        return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "Return";
    case SDLK_ESCAPE:
        return "Escape";
    case SDLK_BACKSPACE:
        return "Backspace";
    case SDLK_TAB:
        return "Tab";
    case SDLK_LEFT:
        return "LeftArrow";
    case SDLK_RIGHT:
        return "RightArrow";
    case SDLK_UP:
        return "UpArrow";
    case SDLK_DOWN:
        return "DownArrow";
    case SDLK_LSHIFT:
        return "LeftShift";
    case SDLK_RSHIFT:
        return "RightShift";
    case SDLK_LCTRL:
        return "LeftControl";
    case SDLK_RCTRL:
        return "RightControl";
    case SDLK_F1: // the window's own: the workbench
        return "F1";
    case SDLK_F5: // the editor's play from here
        return "F5";
    case SDLK_DELETE: // and the editor's other keys
        return "Delete";
    case SDLK_PAGEUP:
        return "PageUp";
    case SDLK_PAGEDOWN:
        return "PageDown";
    case SDLK_HOME:
        return "Home";
    case SDLK_F11: // and full screen
        return "F11";
    default:
        return "";
    }
}

} // namespace fe
