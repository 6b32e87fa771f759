// Any bytes as a template file, copied into a scene twice and run for a few frames.
#include <cstdint>
#include <fstream>

#include "fuzz/FuzzData.h"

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
    fuzz::loadAndRun(dir);
    return 0;
}
