#pragma once
// The window's icon, drawn in code: the shapes of packaging/rodaz.svg (a sword across a round
// shield on a dark tile), so the task bar and the desktop entry show the same picture.
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace fe {

/// `size` x `size` RGBA pixels, rows top to bottom.
std::vector<uint8_t> iconPixels(int size);
/// Gives the window its icon.
void setWindowIcon(SDL_Window* window);

} // namespace fe
