#pragma once
// Keeps the interface elements of this object shown exactly while its parent's image is: a
// caption that belongs to a picture which a screen shows and hides by enabling it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"

namespace game {

class ShownWithParent : public eng::Behaviour {
  public:
    void frame() override {
        eng::GameObject* parent = gameObject().parent();
        auto* picture = parent ? parent->getComponent<eng::Image>() : nullptr;
        if (!picture) return;
        for (auto* w : gameObject().getComponents<eng::Widget>())
            w->setEnabled(picture->enabled());
    }

    static void describe(eng::TypeBuilder<ShownWithParent>&) {}
};

} // namespace game
