#include "game/enemies/GeopardoAI.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/enemies/CoinDrop.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/OnceGuard.h"

namespace game {

using namespace kit;
namespace A = anim;

// Bounds belong to the higher move: 4.9 gives CanAttack1, exactly 5 gives CanAttack2, 12 gives
// CanAttack3, and 15 up to 20 gives CanAttack4.
const char* geopardoMove(float r) {
    if (r < 5) return A::CanAttack1;
    if (r < 10) return A::CanAttack2;
    if (r < 15) return A::CanAttack3;
    return A::CanAttack4;
}

void GeopardoAI::start() {
    pAttributes.lookUp(playerTarget.get(), gameObject());
    Anim = gameObject().getComponent<eng::Animator>();
    GHScript = gameObject().getComponent<GeopardoHealthScript>();
}

void GeopardoAI::physicsStep() {
    if (GHScript && GHScript->IsDead && !dying_) {
        dying_ = true;
        for (const char* p : {A::CanAttack1, A::CanAttack2, A::CanAttack3, A::CanAttack4})
            set(Anim, p, false);
        set(Anim, A::CanDie, true);
        SpawnCoin(*this, Coin100prefab, geopardo_rules::CoinAfter);
        destroySelf(*this, geopardo_rules::DestroyAfter);
    }
    if (inState(Anim, A::Idle)) counter = 0;
    if (Triggered && inAnyState(Anim, {A::Attack1, A::Attack2, A::Attack3, A::Attack4}) &&
        passOnce(counter)) {
        log().line("Geopardo Hitting");
        pAttributes.TakeDamageFromBoss();
    }
}

void GeopardoAI::onEnter(eng::Collider& other) {
    if (isPlayer(other)) Triggered = true;
}

void GeopardoAI::onStay(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = true;
    face(gameObject(), &other.gameObject());
    x = random().range(0.0f, 20.0f);
    request(Anim, geopardoMove(x), geopardo_rules::AttackClear);
}

void GeopardoAI::onLeave(eng::Collider& other) {
    if (isPlayer(other)) Triggered = false;
}

void GeopardoAI::describe(eng::TypeBuilder<GeopardoAI>& t) {
    t.field("playerTarget", &GeopardoAI::playerTarget).field("Triggered", &GeopardoAI::Triggered);
    t.field("counter", &GeopardoAI::counter).field("x", &GeopardoAI::x);
    t.field("Coin100prefab", &GeopardoAI::Coin100prefab);
}

} // namespace game
