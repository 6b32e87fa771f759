#include "game/levels/level2/DazbogCinematioc.h"

#include "engine/core/Scene.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Anim.h"

namespace game {

void DazbogCinematioc::start() {
    Anim = gameObject().getComponent<eng::Animator>();
}

void DazbogCinematioc::StartCinematic() {
    // The manager may call before this object's first frame step: look the machine up here too.
    if (!Anim) Anim = gameObject().getComponent<eng::Animator>();
    steps::setActive(DazbogCamera, true);
    if (Anim) Anim->setBool(anim::CanAttack2, true);
    steps::setActive(ppeff, true);
    scene().destroy(&gameObject(), RemoveAfter);
}

void DazbogCinematioc::describe(eng::TypeBuilder<DazbogCinematioc>& t) {
    t.field("DazbogCamera", &DazbogCinematioc::DazbogCamera).field("Anim", &DazbogCinematioc::Anim);
    t.field("ppeff", &DazbogCinematioc::ppeff);
    t.op("StartCinematic", &DazbogCinematioc::StartCinematic);
}

} // namespace game
