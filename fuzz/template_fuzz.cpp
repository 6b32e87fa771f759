// Any bytes as a template file, copied into a scene twice and run for a few frames.
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "app/Runtime.h"
#include "fuzz/FuzzData.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::scratchDataDir();
    static bool sceneWritten = false;
    if (!sceneWritten) {
        std::ofstream(dir + "/scenes/Fuzz.json") << R"({ "objects": [
            { "name": "A", "template": "FuzzTemplate" },
            { "name": "B", "template": "FuzzTemplate", "position": [2, 0, 0] } ] })";
        sceneWritten = true;
    }
    fuzz::writeFile(dir + "/templates/FuzzTemplate.json", data, size);
    std::string error;
    auto rt = app::Runtime::create({dir, ":memory:", 1}, error);
    if (!rt) return 0;
    game::resetProcessValues();
    if (rt->world.loadSceneNow("Fuzz", error))
        for (int i = 0; i < 10; ++i) rt->world.step(1.0f / 60.0f);
    return 0;
}
