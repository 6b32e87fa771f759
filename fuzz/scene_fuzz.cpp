// Any bytes as a scene file: loading reports or builds, and a few frames of the result run; a
// scene that builds is written back by the scene writer as the very same bytes.
#include <cstdint>
#include <cstdlib>

#include "engine/content/SceneWriter.h"
#include "fuzz/FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzz::scratchDataDir();
    fuzz::writeFile(dir + "/scenes/Fuzz.json", data, size);
    fuzz::loadAndRun(dir);
    eng::ContentLibrary lib(dir);
    lib.setWakeOnBuild(false);
    eng::World world;
    world.setSceneSource(&lib);
    eng::SceneRecord record;
    record.listen(lib, "Fuzz");
    std::string error, out;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (world.loadSceneNow("Fuzz", error) &&
        (!record.capture(world.scene(), text, error) || !eng::writeScene(world.scene(), record, out, error) ||
         out != text))
        std::abort();
    return 0;
}
