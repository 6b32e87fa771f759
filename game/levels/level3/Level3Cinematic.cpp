/*
 * Plays Dazbog's arrival as a chain of delayed steps, each scheduling the next, beside a separate
 * timer that keeps bringing the soldiers back. Counted from start, Dazbog appears at 1 s, the
 * soldiers' effects at 3 s, the soldiers at 4 s, and the camera goes off at 5 s. Both paths meet
 * in SpawnSoldiers, where the counter b keeps them from overlapping.
 */
#include "game/levels/level3/Level3Cinematic.h"

#include "engine/anim/Animator.h"
#include "game/enemies/ChasingBosses.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Anim.h"

namespace game {

void Level3Cinematic::start() {
    repeatSpawnSoldiers(RepeatFirst);
    if (DazbogPrefab) dazAI = DazbogPrefab->getComponent<DazbogAI>();
    if (DazCamera) DazCamera->setEnabled(true);
    a = 0;
    b = 0;
    if (DazCamera && DazbogSpawnPoint) DazCamera->gameObject().lookAt(DazbogSpawnPoint->position());
    steps::setActive(particleEffect1, true);
    SpawnDazbog();
}

// Re-arms itself from its own callback, so the first wait is 6 s and the later ones 8 s.
// SpawnSoldiers adds its own second, which puts the repeated showings at 7 s, 15 s, 23 s and so
// on.
void Level3Cinematic::repeatSpawnSoldiers(float wait) {
    after(wait, [this] {
        SpawnSoldiers();
        repeatSpawnSoldiers(RepeatEvery);
    });
}

// Falls back to this object's own position when no camera is set, so show has a point to face.
eng::Vec3 Level3Cinematic::cameraPosition() const {
    return DazCamera ? DazCamera->gameObject().position() : gameObject().position();
}

void Level3Cinematic::show(eng::Ref<eng::GameObject>& o) {
    // Dazbog's soldiers may already have been killed and removed: skip them then.
    if (!o) return;
    o->setActive(true);
    o->faceTowards(cameraPosition());
}

void Level3Cinematic::SpawnDazbog() {
    after(DazbogWait, [this] {
        // The counter lets Dazbog be shown only once after start; the next step is scheduled
        // whatever its value.
        if (a++ == 0) {
            show(DazbogPrefab);
            if (DazbogPrefab)
                if (auto* anim = DazbogPrefab->getComponent<eng::Animator>())
                    anim->setBool(anim::CanAttack2, true);
            if (dazAI) dazAI->CanChase = true;
            steps::setActive(particleEffect1, false);
        }
        StartParticle2();
    });
}

void Level3Cinematic::StartParticle2() {
    after(Particle2Wait, [this] {
        steps::setActive(particleEffect2, true);
        steps::setActive(particleEffect3, true);
        // The timer calls SpawnSoldiers directly, so repeated showings come without these two
        // effects.
        SpawnSoldiers();
    });
}

void Level3Cinematic::SpawnSoldiers() {
    after(SoldiersWait, [this] {
        // Between a showing and the reset one second later b is not zero, and another call landing
        // there is dropped.
        if (b++ != 0) return;
        show(DazbogSoldierPrefab1);
        show(DazbogSoldierPrefab2);
        steps::setActive(particleEffect2, false);
        steps::setActive(particleEffect3, false);
        ResetCam();
    });
}

void Level3Cinematic::ResetCam() {
    after(ResetWait, [this] {
        if (DazCamera) DazCamera->setEnabled(false);
        // Reopens SpawnSoldiers for the next round; without it the soldiers would be shown once
        // only.
        b = 0;
    });
}

void Level3Cinematic::describe(eng::TypeBuilder<Level3Cinematic>& t) {
    t.field("DazbogPrefab", &Level3Cinematic::DazbogPrefab);
    t.field("DazbogSoldierPrefab1", &Level3Cinematic::DazbogSoldierPrefab1);
    t.field("DazbogSoldierPrefab2", &Level3Cinematic::DazbogSoldierPrefab2);
    t.field("DazCamera", &Level3Cinematic::DazCamera);
    t.field("particleEffect1", &Level3Cinematic::particleEffect1);
    t.field("particleEffect2", &Level3Cinematic::particleEffect2);
    t.field("particleEffect3", &Level3Cinematic::particleEffect3);
    t.field("DazbogSpawnPoint", &Level3Cinematic::DazbogSpawnPoint);
    t.field("a", &Level3Cinematic::a).field("b", &Level3Cinematic::b);
    t.field("dazAI", &Level3Cinematic::dazAI);
}

} // namespace game
