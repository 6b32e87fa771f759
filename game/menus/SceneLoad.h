#pragma once
// Small scene movers: opening level selection, a loading screen's delayed load, and the
// trigger that starts level 2.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

/// Opens the level-selection scene from a button.
class SceneLoad : public eng::Behaviour {
  public:
    void LoadLoadingScreen();
    static void describe(eng::TypeBuilder<SceneLoad>& t) {
        t.op("LoadLoadingScreen", &SceneLoad::LoadLoadingScreen);
    }
};

/// When it starts, asks for scene SceneNumber; the switch comes one frame later.
class LoadPlayScene : public eng::Behaviour {
  public:
    int SceneNumber = 0;
    void start() override;
    static void describe(eng::TypeBuilder<LoadPlayScene>& t) {
        t.field("SceneNumber", &LoadPlayScene::SceneNumber);
    }
};

/// Loads level 2 when the heroine enters its trigger volume.
class StartLv2 : public eng::Behaviour {
  public:
    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<StartLv2>&) {}
};

} // namespace game
