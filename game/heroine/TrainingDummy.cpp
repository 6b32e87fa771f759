#include "game/heroine/TrainingDummy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/enemies/CoinDrop.h"
#include "game/enemies/EnemyHealth.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/Tags.h"

namespace game {

void TrainingDummy::start() {
    health_ = gameObject().getComponent<EnemyHealth>();
}

void TrainingDummy::frame() {
    if (dead_ || !health_ || !health_->IsDead) return;
    dead_ = true;
    // A strike already scheduled finds no target and ends, so no blow lands after death.
    target_ = nullptr;
    if (anim_) anim_->setBool(anim::CanDie, true);
    // Out of everyone's reach at once, as a fallen soldier.
    for (eng::Collider* c : gameObject().getComponents<eng::Collider>())
        gameObject().removeComponent(c);
    SpawnCoin(*this, CoinPrefab, coinAfter);
    scene().destroy(&gameObject(), removeAfter);
}

void TrainingDummy::onEnter(eng::Collider& other) {
    if (dead_ || !other.gameObject().compareTag(tags::Player)) return;
    target_ = other.gameObject().getComponent<PlayerAttributes>();
    // The first blow comes a full attackEvery after she enters. Without the striking_ test,
    // stepping out and back in would start a second timer and double the pace.
    if (attackEvery > 0 && !striking_) {
        striking_ = true;
        after(attackEvery, [this] { strikeLoop(); });
    }
}

void TrainingDummy::onLeave(eng::Collider& other) {
    if (other.gameObject().compareTag(tags::Player)) target_ = nullptr;
}

void TrainingDummy::strikeLoop() {
    PlayerAttributes* her = target_.get();
    if (dead_ || !her) {
        striking_ = false;
        return;
    }
    ++blows;
    if (anim_) {
        anim_->setBool(anim::CanAttack, true);
        after(0.2f, [this] {
            if (anim_) anim_->setBool(anim::CanAttack, false);
        });
    }
    if (heavy)
        her->TakeDamageFromBoss(&gameObject());
    else
        her->TakeDamageFromSoldier(&gameObject());
    after(attackEvery, [this] { strikeLoop(); });
}

void TrainingDummy::describe(eng::TypeBuilder<TrainingDummy>& t) {
    t.field("CoinPrefab", &TrainingDummy::CoinPrefab)
        .field("attackEvery", &TrainingDummy::attackEvery)
        .field("heavy", &TrainingDummy::heavy)
        .field("coinAfter", &TrainingDummy::coinAfter)
        .field("removeAfter", &TrainingDummy::removeAfter)
        .field("blows", &TrainingDummy::blows);
}

} // namespace game
