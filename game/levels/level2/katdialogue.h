#pragma once
// Starts level 2's second dialogue.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"

namespace game {

/// Starts the second dialogue once the heroine's camera ("KatCamera") is back.
class katdialogue : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> FlowChart2;
    void frame() override;
    static void describe(eng::TypeBuilder<katdialogue>& t) {
        t.field("FlowChart2", &katdialogue::FlowChart2);
        t.prop("started", [](const katdialogue& k) { return k.started_; });
    }

  private:
    bool started_ = false;
};

} // namespace game
