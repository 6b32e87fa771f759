#pragma once
// A scratch data folder for the fuzzers: the real templates, animators and dialogues, plus the
// one scene or template the fuzzer writes on each run.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/Runtime.h"
#include "game/GameTypes.h"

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

/// Loads the scene "Fuzz" from the scratch folder afresh and runs a few frames of it.
inline void loadAndRun(const std::string& dir) {
    std::string error;
    auto rt = app::Runtime::create({dir, ":memory:", 1}, error);
    if (!rt) return;
    game::resetProcessValues();
    if (rt->world.loadSceneNow("Fuzz", error))
        for (int i = 0; i < 10; ++i)
            rt->world.step(1.0f / 60.0f);
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

} // namespace fuzz
