#include "frontend/platform/Icon.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace fe {

std::vector<uint8_t> iconPixels(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    const float s = size / 64.0f; // drawn in the SVG's 64-unit square
    auto put = [&](int x, int y, uint32_t rgb) {
        uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = rgb >> 16 & 255, p[1] = rgb >> 8 & 255, p[2] = rgb & 255, p[3] = 255;
    };
    const float c = std::cos(0.785398f), sn = std::sin(0.785398f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / s, v = (y + 0.5f) / s;
            // The rounded tile.
            const float qx = std::max(std::abs(u - 32) - 18, 0.0f),
                        qy = std::max(std::abs(v - 32) - 18, 0.0f);
            if (std::hypot(qx, qy) > 12) continue;
            uint32_t colour = 0x1d2a44;
            const float d = std::hypot(u - 32, v - 34);
            if (d <= 21.5f) colour = d > 18.5f ? 0xe8c15a : d <= 5 ? 0xe8c15a : 0xb3362b;
            // The sword, turned 45 degrees about the centre: undo the turn and test its rectangles.
            const float ru = c * (u - 32) + sn * (v - 32) + 32, rv = -sn * (u - 32) + c * (v - 32) + 32;
            auto in = [&](float x0, float y0, float w, float h) {
                return ru >= x0 && ru <= x0 + w && rv >= y0 && rv <= y0 + h;
            };
            if (in(29.5f, 4, 5, 40)) colour = 0xdfe6ee;
            if (in(22, 42, 20, 4)) colour = 0xe8c15a;
            if (in(29.5f, 46, 5, 10)) colour = 0x6b4a2b;
            put(x, y, colour);
        }
    return px;
}

void setWindowIcon(SDL_Window* window) {
    const int size = 64;
    std::vector<uint8_t> px = iconPixels(size);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return; // no icon is no reason to stop
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

} // namespace fe
