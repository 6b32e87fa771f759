#pragma once
// Fades its overlay image in; once opaque, records the level's progress and loads the next scene.
// A level ends by activating the (inactive) object that carries it.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"

namespace game {

class SceneTransition : public eng::Behaviour {
  public:
    /// The scene to load once the overlay is opaque.
    int SceneNumber = 0;
    /// The overlay's colour; its alpha rises and is not kept within 0..1.
    eng::Color value;
    eng::Ref<eng::Image> A1;

    /// Alpha per second of game time, so the fade holds while paused.
    static constexpr float FadeSpeed = 0.5f;

    void start() override;
    void frame() override;
    std::string dataProblem(const std::string& dataDir) const override;

    static void describe(eng::TypeBuilder<SceneTransition>& t);
};

} // namespace game
