#include "frontend/gl/Screenshot.h"

#include <SDL_opengl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace fe {

Screenshot readFramebuffer(int width, int height) {
    Screenshot p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // OpenGL's rows start at the bottom; files start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &p.rgba[y * row];
        uint8_t* b = &p.rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255; // the window is opaque
    return p;
}

bool writePng(const std::string& path, const Screenshot& p) {
    return stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4) != 0;
}

bool readPng(const std::string& path, Screenshot& p) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    p.width = w;
    p.height = h;
    p.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

} // namespace fe
