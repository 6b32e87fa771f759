#pragma once
// What the window showed, as pixels: read back from the screen, written to PNG files and read
// from them again (tests look at the pixels).
#include <cstdint>
#include <string>
#include <vector>

namespace fe {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first
    /// The pixel at (x, y), y from the top.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Reads the current GL framebuffer of `width` x `height`.
Screenshot readFramebuffer(int width, int height);
bool writePng(const std::string& path, const Screenshot& shot);
bool readPng(const std::string& path, Screenshot& shot);

} // namespace fe
