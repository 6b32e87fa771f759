#pragma once
// A training-ground enemy: stands still, strikes the heroine at a steady pace while she is in
// its reach (when told to), and dies like a soldier: it drops its coin and is removed.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class EnemyHealth;
class PlayerAttributes;

class TrainingDummy : public eng::Behaviour {
  public:
    eng::Prefab CoinPrefab;
    /// Seconds between its blows while the heroine is in reach; 0 never strikes.
    float attackEvery = 0;
    /// Strikes like a boss (heavy blow and hit reaction) rather than a soldier.
    bool heavy = false;
    float coinAfter = 2.9f;
    float removeAfter = 3.0f;
    /// Blows it has dealt (landed or blocked).
    int blows = 0;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<TrainingDummy>& t);

  private:
    void strikeLoop();
    eng::Ref<EnemyHealth> health_;
    eng::Ref<eng::Animator> anim_;
    eng::Ref<PlayerAttributes> target_;
    bool dead_ = false;
    bool striking_ = false;
};

} // namespace game
