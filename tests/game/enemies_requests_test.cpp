// An attack request renewed in every physics step keeps its parameter raised: the clear of an
// earlier request that falls due in the same frame must not undo the renewal. Once the renewals
// stop, the pending clears lower it again.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/enemies/EnemyKit.h"
#include "heroine_world.h"

namespace {

// Renews its request in every physics step, as a soldier does while the heroine stays.
struct Requester : game::EnemyBehaviour {
    eng::Ref<eng::Animator> anim;
    bool renewing = false;
    void physicsStep() override {
        if (renewing) request(anim, "CanAttack", 0.2f);
    }
};

struct EnemyRequests : heroine_test::GameWorld {
    eng::Animator* anim = nullptr;
    Requester* enemy = nullptr;

    void SetUp() override {
        GameWorld::SetUp();
        load("ArenaSoldiers");
        eng::GameObject* o = scene().createObject("Probe");
        anim = o->addComponent<eng::Animator>();
        anim->controller = "Enemy2";
        enemy = o->addComponent<Requester>();
        enemy->anim = anim;
        scene().wake(o);
        frames(1);
        ASSERT_TRUE(anim->hasMachine());
    }
};

TEST_F(EnemyRequests, RenewedEveryFrameStaysRaised) {
    int lowered = 0;
    enemy->renewing = true;
    for (int i = 0; i < 100; ++i) { // two seconds of renewals against a 0.2 s clear
        frames(1);
        if (!anim->getBool("CanAttack")) ++lowered;
    }
    EXPECT_EQ(lowered, 0);
    enemy->renewing = false;
    // The clears still pending go on lowering it as soon as nothing renews it.
    frames(1);
    EXPECT_FALSE(anim->getBool("CanAttack"));
}

TEST_F(EnemyRequests, EachClearStillLowersItsOwnParameter) {
    enemy->request(anim, "CanAttack", 0.1f);
    enemy->request(anim, "CanJog", 0.5f);
    frames(6);
    EXPECT_FALSE(anim->getBool("CanAttack"));
    EXPECT_TRUE(anim->getBool("CanJog"));
    frames(20);
    EXPECT_FALSE(anim->getBool("CanJog"));
}

} // namespace
