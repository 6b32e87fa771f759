// Any bytes as a replay file: reading reports or accepts, and short accepted ones play back.
#include <cstdint>
#include <string_view>

#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "game/GameTypes.h"

// Each accepted input gets its own runtime, seeded from the replay, which loads the scene the
// replay names and feeds the recording through a PlayerInput; a step that fails ends the run with
// 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::JsonDocument doc;
    std::string error;
    eng::Replay replay;
    if (!eng::parseJson(text, "fuzz.json", doc, &error) || !eng::Replay::fromJson(doc, replay, error))
        return 0;
    // Bounds the time one input can take: 600 frames still play, 601 do not.
    if (replay.frames > 600) return 0;
    auto rt = app::Runtime::create({"", ":memory:", replay.seed}, error);
    if (!rt) return 0;
    game::resetProcessValues();
    if (!rt->world.loadSceneNow(replay.scene, error)) return 0;
    eng::PlayerInput input(rt->world, &rt->ads);
    eng::playReplay(rt->world, input, replay);
    return 0;
}
