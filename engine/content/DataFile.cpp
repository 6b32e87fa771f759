#include "engine/content/DataFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Printable.h"

namespace eng {

namespace {
std::atomic<size_t> maxDataBytes{kDefaultMaxDataFileBytes};
} // namespace

void setMaxDataFileBytes(size_t bytes) {
    maxDataBytes = bytes == 0 ? kDefaultMaxDataFileBytes : bytes;
}

size_t maxDataFileBytes() {
    return maxDataBytes;
}

bool readDataFile(const std::string& path, std::string& text, std::string* error) {
    text.clear();
    auto refuse = [&](const std::string& why) {
        if (error) *error = printable(path) + ": " + why;
        return false;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) return refuse("is a folder, not a file");
    const size_t limit = maxDataFileBytes();
    auto tooLarge = [&](const std::string& size) {
        return refuse(size + ", more than a data file may hold (" + std::to_string(limit) +
                      " bytes; --max-data-size sets the limit)");
    };
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size > limit) return tooLarge("is " + std::to_string(size) + " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return refuse(std::string("cannot read the file (") + std::strerror(errno) + ")");
    // Read straight into one string, and never past the limit: a device or a pipe has no size
    // to look at first.
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        const auto got = static_cast<size_t>(in.gcount());
        if (text.size() + got > limit) {
            text.clear();
            text.shrink_to_fit();
            return tooLarge("holds more than " + std::to_string(limit) + " bytes");
        }
        text.append(buf, got);
    }
    if (in.bad()) return refuse(std::string("cannot read the file (") + std::strerror(errno) + ")");
    return true;
}

} // namespace eng
