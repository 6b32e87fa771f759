// Any bytes as a scenario file: reading reports or accepts, and short accepted ones run.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/Runtime.h"
#include "engine/content/Scenario.h"
#include "game/GameTypes.h"

namespace {
// Only scenarios that end within a few seconds run; longer ones are read only.
bool short_(std::string_view text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    double last = 0;
    if (j.contains("end") && j["end"].is_number()) last = j["end"].get<double>();
    if (j.contains("steps") && j["steps"].is_array())
        for (auto& s : j["steps"])
            if (s.is_object() && s.contains("at") && s["at"].is_number())
                last = std::max(last, s["at"].get<double>());
    if (j.contains("fps") && (!j["fps"].is_number() || j["fps"].get<double>() > 240)) return false;
    return last <= 3.0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto rt = app::Runtime::create({"", ":memory:", 1}, error);
    if (!rt) return 0;
    game::resetProcessValues();
    eng::ScenarioRunner runner(rt->world);
    if (runner.parse(text, "fuzz.json", error) && short_(text)) runner.run();
    return 0;
}
