#pragma once
// Closes the Bilu arena behind the heroine: its three barriers come up when she enters.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class BiluAreabarrier : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Barrier1;
    eng::Ref<eng::GameObject> Barrier2;
    eng::Ref<eng::GameObject> Barrier3;

    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<BiluAreabarrier>& t) {
        t.field("Barrier1", &BiluAreabarrier::Barrier1)
            .field("Barrier2", &BiluAreabarrier::Barrier2)
            .field("Barrier3", &BiluAreabarrier::Barrier3);
    }
};

} // namespace game
