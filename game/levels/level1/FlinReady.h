#pragma once
// Brings Flin into the scene when the heroine arrives.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class FlinReady : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Flin;

    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<FlinReady>& t) { t.field("Flin", &FlinReady::Flin); }
};

} // namespace game
