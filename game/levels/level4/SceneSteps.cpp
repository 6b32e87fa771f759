#include "game/levels/level4/SceneSteps.h"

namespace game::steps {

void placeAt(eng::GameObject* who, const eng::Ref<eng::GameObject>& mark) {
    eng::GameObject* m = mark.get();
    if (!who || !m) return;
    // An agent keeps its own idea of where it stands: move it with the object.
    if (eng::NavAgent* nav = who->getComponent<eng::NavAgent>(); nav && nav->isActiveAndEnabled())
        nav->warp(m->position());
    else
        who->setPosition(m->position());
}

void walkTo(const eng::Ref<eng::NavAgent>& nav, const eng::Ref<eng::GameObject>& mark) {
    eng::NavAgent* a = nav.get();
    eng::GameObject* m = mark.get();
    if (a && m && a->isActiveAndEnabled()) a->setDestination(m->position());
}

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.get()) o->setActive(on);
}

} // namespace game::steps
