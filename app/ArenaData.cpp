/*
 * Builds a throwaway data folder for a crowd run and writes its single scene. The folder is named
 * after the process, so a later call in the same process finds it, keeps the copied assets and
 * rewrites only the scene file. The side length sizes both the floor and the soldiers' grid, so
 * the two scale together.
 */
#include "app/ArenaData.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/Runtime.h"

namespace app {

namespace fs = std::filesystem;

float arenaSide(int soldiers) {
    // From 400 soldiers up, each gets 9 square metres: 1,000 give a side of about 95 metres.
    return std::max(60.0f, std::sqrt(float(soldiers)) * 3.0f);
}

std::string writeArenaData(int soldiers) {
    fs::path root = fs::temp_directory_path() / ("rodaz-arena-" + std::to_string(::getpid()));
    fs::path real = defaultDataDir();
    if (!fs::exists(root)) {
        fs::create_directories(root / "scenes");
        for (const char* sub : {"templates", "animators", "dialogues"})
            if (fs::exists(real / sub)) fs::copy(real / sub, root / sub, fs::copy_options::recursive);
        std::ofstream(root / "build.json") << R"({ "scenes": ["Arena"] })";
    }
    const float side = arenaSide(soldiers);
    std::ofstream scene(root / "scenes" / "Arena.json");
    scene << R"({ "objects": [ { "name": "Floor", "components": [ { "type": "Ground", "size": [)" << side
          << ", 0, " << side << R"(] } ] },
        { "name": "Camera", "tag": "MainCamera", "position": [0, 20, -20], "rotation": [45, 0, 0],
          "components": [ { "type": "Camera" } ] },
        { "name": "Rodaz", "template": "Rodaz", "position": [0, 0, 0] })";
    const int perRow = int(std::ceil(std::sqrt(float(soldiers))));
    for (int i = 0; i < soldiers; ++i) {
        // With 1,000 soldiers there are 32 to a row, about 2.7 metres apart.
        float x = -side * 0.45f + side * 0.9f * float(i % perRow) / float(perRow);
        float z = -side * 0.45f + side * 0.9f * float(i / perRow) / float(perRow);
        scene << ",\n { \"name\": \"S" << i << "\", \"template\": \"Enemy2\", \"position\": [" << x << ", 0, "
              << z << "], \"components\": [ { \"type\": \"Enemy2AI\", \"Target\": \"Rodaz\" } ] }";
    }
    scene << "\n] }\n";
    return root.string();
}

} // namespace app
