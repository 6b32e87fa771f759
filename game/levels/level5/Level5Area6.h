#pragma once
// Closes the way behind the heroine as she enters Zahak's arena. Every entry repeats it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class Level5Area6 : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Barrier3;

    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Level5Area6>& t) { t.field("Barrier3", &Level5Area6::Barrier3); }
};

} // namespace game
