#include "frontend/platform/KeyNames.h"

#include <SDL_error.h>
#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/content/DataFile.h"
#include "engine/core/Printable.h"

namespace fe {

std::string addPadMappings(const std::string& file, int* count) {
    if (count) *count = 0;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    const std::string named = eng::printable(file);
    // Read within the data files' limit, then handed to SDL from memory.
    std::string text, error;
    if (!eng::readDataFile(file, text, &error))
        return eng::printable(error) + "; no pad mappings read from it";
    SDL_ClearError();
    const int added =
        SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), int(text.size())), 1);
    if (count) *count = added > 0 ? added : 0;
    if (added < 0) return named + ": no pad mappings read (" + SDL_GetError() + ")";
    if (added == 0)
        return named +
               ": no line of it maps a pad on this system (SDL's format: GUID,name,a:b0,...,platform:Linux,)";
    return named + ": " + std::to_string(added) + " pad mapping" + (added == 1 ? "" : "s") + " added";
}

std::string engineKeyNameAt(int scancode, int keycode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return std::string(1, static_cast<char>('A' + (scancode - SDL_SCANCODE_A)));
    // SDL counts the number row from 1 to 9, then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
    if (scancode == SDL_SCANCODE_0) return "0";
    return engineKeyName(keycode);
}

std::string printedKey(const std::string& name) {
    if (name.size() != 1 || name[0] < 'A' || name[0] > 'Z') return name;
    const SDL_Keycode k = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (name[0] - 'A')));
    const char* shown = SDL_GetKeyName(k);
    // One plain character, as a key's cap shows it; anything else (a dead key) keeps the place's name.
    if (!shown || std::strlen(shown) != 1 || shown[0] <= ' ' || shown[0] > '~') return name;
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0]))));
}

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
