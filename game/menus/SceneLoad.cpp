/*
 * Asks the world for scenes in three ways: directly from a button, asynchronously at start, and
 * when the player enters a trigger.
 */
#include "game/menus/SceneLoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/Tags.h"

namespace game {

void SceneLoad::LoadLoadingScreen() {
    world().loadScene(scenes::NewLevelSelection);
}

void LoadPlayScene::start() {
    world().loadSceneAsync(SceneNumber);
}

std::string LoadPlayScene::dataProblem(const std::string&) const {
    return scenes::numberProblem(world(), "LoadPlayScene.SceneNumber", SceneNumber);
}

void StartLv2::onEnter(eng::Collider& other) {
    // Colliders without the Player tag pass through with no effect.
    if (other.gameObject().compareTag(tags::Player)) world().loadScene(scenes::Level2);
}

} // namespace game
