/*
 * Small stateless helpers that level scripts call with their own references, plus one complete
 * frame routine for managers with two barriers. That routine carries its state from frame to frame
 * in the caller's enemy list, and the pause rule acts on the time scale.
 */
#include "game/levels/LevelSteps.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/physics/Collider.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/Tags.h"

namespace game::steps {

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.get()) o->setActive(on);
}

std::vector<eng::Ref<eng::GameObject>> census(const eng::Scene& scene, const char* tag) {
    std::vector<eng::Ref<eng::GameObject>> out;
    for (eng::GameObject* o : scene.findAllWithTag(tag))
        out.emplace_back(o);
    return out;
}

ButtonsScript* panelOn(const eng::Ref<eng::GameObject>& holder) {
    eng::GameObject* o = holder.get();
    return o ? o->getComponent<ButtonsScript>() : nullptr;
}

// The layer is switched both ways on each call, so it comes back by itself once nothing holds the
// screen. A null panel counts as not paused and a null heroine as not dead.
void playLayerRule(const eng::Ref<eng::GameObject>& layer, const eng::Scene& scene,
                   const ButtonsScript* panel, const PlayerAttributes* heroine, bool tourRunning) {
    eng::GameObject* o = layer.get();
    if (!o) return;
    const bool paused = panel && panel->OnPause;
    const bool cinematic = tourRunning || eng::Flowchart::running(scene) != nullptr;
    const bool dead = heroine && heroine->IsDead;
    o->setActive(!paused && !cinematic && !dead);
}

void followPanelPause(eng::Behaviour& manager, const eng::Ref<ButtonsScript>& panel) {
    // The scale is written on every call, so any other value set elsewhere, such as the 0 of the
    // advert revive, lasts only until a manager next runs this.
    manager.time().timeScale = panel && panel->OnPause ? 0.0f : 1.0f;
}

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
    // An agent that is off is left alone, and its destination is not remembered for when it is
    // enabled.
    if (a && m && a->isActiveAndEnabled()) a->setDestination(m->position());
}

bool isHeroine(const eng::Collider& other) {
    return other.gameObject().compareTag(tags::Player);
}

// The caller must fill the list with startingCount entries before the first call, because an empty
// one counts as 0 and opens both barriers at once.
void barriersPauseCensus(eng::Behaviour& self, const BarrierManagerRule& rule,
                         std::vector<eng::Ref<eng::GameObject>>& enemies,
                         const eng::Ref<ButtonsScript>& panel, const eng::Ref<eng::GameObject>& barrier1,
                         const eng::Ref<eng::GameObject>& barrier2) {
    // The count is last frame's census: a barrier opens one frame after the count falls.
    const int count = static_cast<int>(enemies.size());
    // With the GMlv4 numbers, 15 entries keep both closed, 14 open the first and 5 the second;
    // GMLevel5 opens its second only at 0. Barriers are only switched off here, so a later rise in
    // the count does not close them again.
    if (count <= rule.barrier1At) setActive(barrier1, false);
    if (count <= rule.barrier2At) setActive(barrier2, false);
    followPanelPause(self, panel);
    // Replaces the whole list, and comes last so that the tests above use the earlier count.
    enemies = census(self.scene(), tags::Enemy);
}

} // namespace game::steps
