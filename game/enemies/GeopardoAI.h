#pragma once
// Geopardo: a stationary boss that turns to the heroine while she is within reach and rolls
// one of four attacks in every physics step; boss-strength hits, one per attack animation and
// only while she is inside.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyKit.h"

namespace game {

namespace geopardo_rules {
inline constexpr float AttackClear = 0.1f;
inline constexpr float CoinAfter = 2.95f;
inline constexpr float DestroyAfter = 3.0f;
} // namespace geopardo_rules

/// The attack a roll r in [0, 20] asks for: below 5, 10, 15 the first three, else the fourth.
const char* geopardoMove(float r);

class GeopardoAI : public EnemyBehaviour {
  public:
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::GameObject> playerTarget;
    bool Triggered = false;
    int counter = 0;
    float x = 0;
    eng::Ref<GeopardoHealthScript> GHScript;
    HeroineLink pAttributes;
    eng::Prefab Coin100prefab;

    void start() override;
    void physicsStep() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<GeopardoAI>& t);

  private:
    bool dying_ = false;
};

} // namespace game
