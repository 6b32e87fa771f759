#pragma once
// PNG files of the window, and reading them back (tests look at the pixels).
#include <cstdint>
#include <string>
#include <vector>

namespace fe {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first
    /// The pixel at (x, y), y from the top.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Reads the current GL framebuffer of `width` x `height` into a picture.
Picture readFramebuffer(int width, int height);
bool writePng(const std::string& path, const Picture& picture);
bool readPng(const std::string& path, Picture& picture);

} // namespace fe
