// Any bytes as a scene file: loading reports or builds, and a few frames of the result run.
#include <unistd.h>

#include <cstdint>

#include "app/Runtime.h"
#include "fuzz/FuzzData.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::scratchDataDir();
    fuzz::writeFile(dir + "/scenes/Fuzz.json", data, size);
    std::string error;
    auto rt = app::Runtime::create({dir, ":memory:", 1}, error);
    if (!rt) return 0;
    game::resetProcessValues();
    if (rt->world.loadSceneNow("Fuzz", error))
        for (int i = 0; i < 10; ++i) rt->world.step(1.0f / 60.0f);
    return 0;
}
