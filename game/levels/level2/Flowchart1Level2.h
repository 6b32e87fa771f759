#pragma once
// Starts level 2's first dialogue.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"

namespace game {

/// Starts the first dialogue when the heroine enters its volume.
class Flowchart1Level2 : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> FF1;
    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Flowchart1Level2>& t) { t.field("FF1", &Flowchart1Level2::FF1); }
};

} // namespace game
