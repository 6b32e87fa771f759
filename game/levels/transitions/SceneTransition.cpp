/*
 * Works on a copy of the image's colour: start() takes it, so the fade begins at the alpha the
 * scene gave the image, and frame() raises it and writes it back until the scene changes.
 */
#include "game/levels/transitions/SceneTransition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/vocabulary/Progress.h"
#include "game/vocabulary/Scenes.h"

namespace game {

void SceneTransition::start() {
    A1 = gameObject().getComponent<eng::Image>();
    if (A1) value = A1->color;
}

void SceneTransition::frame() {
    value.a += time().deltaTime * FadeSpeed;
    // The alpha is counted even without an image, so the level still ends; from 0 that takes 2
    // seconds.
    if (A1) A1->color = value;
    if (value.a < 1.0f) return;
    // Only the levels that end through a fade record here; any other scene just moves on.
    const std::string& scene = world().sceneName();
    if (scene == scenes::Lvl2)
        recordLevelFinished(world(), 2);
    else if (scene == scenes::Lvl4)
        recordLevelFinished(world(), 4);
    else if (scene == scenes::Lvl5)
        recordLevelFinished(world(), 5);
    // Comes after the recording, which depends on the name of the scene being left.
    world().loadScene(SceneNumber);
}

std::string SceneTransition::dataProblem(const std::string&) const {
    return scenes::numberProblem(world(), "SceneTransition.SceneNumber", SceneNumber);
}

void SceneTransition::describe(eng::TypeBuilder<SceneTransition>& t) {
    t.field("SceneNumber", &SceneTransition::SceneNumber).field("value", &SceneTransition::value);
    t.field("A1", &SceneTransition::A1);
}

} // namespace game
