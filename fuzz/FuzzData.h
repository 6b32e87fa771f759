#pragma once
// A scratch data folder for the fuzzers: the real templates, animators and dialogues, plus the
// one scene or template the fuzzer writes on each run.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string realDataDir() {
    if (const char* d = std::getenv("RODAZ_DATA"); d && *d) return d;
    return RODAZ_DATA_DIR;
}

/// Makes (once) a folder with build.json naming the scene "Fuzz" and copies of the real data.
inline const std::string& scratchDataDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        fs::path root = fs::temp_directory_path() / ("rodaz-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::path real = realDataDir();
        for (const char* sub : {"templates", "animators", "dialogues"})
            if (fs::exists(real / sub)) fs::copy(real / sub, root / sub, fs::copy_options::recursive);
        fs::create_directories(root / "templates");
        if (fs::exists(real / "settings.json")) fs::copy_file(real / "settings.json", root / "settings.json");
        std::ofstream(root / "build.json") << R"({ "scenes": ["Fuzz"] })";
        return root.string();
    }();
    return dir;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

} // namespace fuzz
