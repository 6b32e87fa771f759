/*
 * Drives the closing sequence as a chain of delayed callbacks, each one doing its step and then
 * scheduling the next. The first frame() starts the chain, and chainStarted_ is never lowered, so
 * it cannot start twice. Counted from that frame, Particle1 appears at 1 s, Particle2 replaces it
 * at 2 s as the heroine is hidden, Particle2 ends at 7 s and the fade starts at 8 s.
 */
#include "game/levels/ClosingCinematic.h"

#include "engine/core/Log.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/Tags.h"

namespace game {

namespace {
bool holdsHeroine(const eng::GameObject& o) {
    if (o.compareTag(tags::Player)) return true;
    // The whole subtree is searched, because deactivating a parent would take a tagged descendant
    // out of play with it.
    for (const eng::GameObject* c : o.children())
        if (holdsHeroine(*c)) return true;
    return false;
}
} // namespace

void hideUnlessHeroine(eng::Behaviour& self, const eng::Ref<eng::GameObject>& object) {
    eng::GameObject* o = object.get();
    if (!o) return;
    if (holdsHeroine(*o)) {
        self.log().error("'" + o->path() + "' holds the heroine's tagged object and stays shown");
        return;
    }
    o->setActive(false);
}

void ClosingCinematic::frame() {
    // Placed before the guard so that the strike is requested again on every frame, not just the
    // first.
    if (eng::Animator* a = Anim.get()) a->setBool(anim::CanAttack2, true);
    if (chainStarted_) return;
    chainStarted_ = true;
    StartParticle1();
}

void ClosingCinematic::StartParticle1() {
    after(closing_rules::StartParticle1Wait, [this] {
        steps::setActive(Particle1, true);
        StartParticle2();
    });
}

void ClosingCinematic::StartParticle2() {
    after(closing_rules::StartParticle2Wait, [this] {
        steps::setActive(Particle2, true);
        // Supplied by the derived class; it runs once Particle2 has been switched on, so the
        // effect is there when she goes.
        hideHeroine();
        steps::setActive(Particle1, false);
        StopParticle2();
    });
}

void ClosingCinematic::StopParticle2() {
    after(closing_rules::StopParticle2Wait, [this] {
        steps::setActive(Particle2, false);
        StartNextScene();
    });
}

void ClosingCinematic::StartNextScene() {
    after(closing_rules::StartNextSceneWait, [this] { steps::setActive(TransitionWindow, true); });
}

} // namespace game
