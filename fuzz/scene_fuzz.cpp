// Any bytes as a scene file: loading reports or builds, and a few frames of the result run.
#include <cstdint>

#include "fuzz/FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::scratchDataDir();
    fuzz::writeFile(dir + "/scenes/Fuzz.json", data, size);
    fuzz::loadAndRun(dir);
    return 0;
}
