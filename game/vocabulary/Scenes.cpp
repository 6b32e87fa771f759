/*
 * Checks a scene number against the size of the world's build order and words the complaint for a
 * bad one.
 */
#include "game/vocabulary/Scenes.h"

#include "engine/core/World.h"

namespace game::scenes {

std::string numberProblem(const eng::World& world, const char* field, int number) {
    const int count = static_cast<int>(world.buildOrder().size());
    if (number >= 0 && number < count) return {};
    // With 21 scenes, number 21 is refused and the text ends in "(0 to 20)".
    return std::string(field) + ": scene " + std::to_string(number) + " is not in the build order (0 to " +
           std::to_string(count - 1) + ")";
}

} // namespace game::scenes
