#pragma once
// A level exit (levels 1 and 3): records the level as finished, then loads the next scene.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class Flowchart5Actiivator : public eng::Behaviour {
  public:
    int sceneNumber = 0;

    void onEnter(eng::Collider& other) override;
    std::string dataProblem(const std::string& dataDir) const override;

    static void describe(eng::TypeBuilder<Flowchart5Actiivator>& t) {
        t.field("sceneNumber", &Flowchart5Actiivator::sceneNumber);
    }
};

} // namespace game
