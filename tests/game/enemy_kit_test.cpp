// The enemy kit's animation places: names looked up once per machine drive the animator as the
// names themselves do, and follow the handle to another machine.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/enemies/EnemyKit.h"
#include "game/vocabulary/Anim.h"
#include "heroine_world.h"

namespace game {
namespace {

namespace A = anim;

struct AnimPlacesWorld : heroine_test::GameWorld {
    eng::Animator* animator(const char* name, const char* machine) {
        eng::GameObject* o = scene().createObject(name);
        auto* a = o->addComponent<eng::Animator>();
        a->controller = machine;
        scene().wake(o);
        return a;
    }
};

TEST_F(AnimPlacesWorld, PlacesDriveTheMachineAsItsNamesDoAndFollowTheHandle) {
    loadEmpty("Lvl1");
    eng::Animator* soldier = animator("Soldier", "Enemy2");
    eng::Animator* heroine = animator("Heroine", "Rodaz");
    ASSERT_TRUE(soldier->hasMachine() && heroine->hasMachine());
    ASSERT_NE(soldier->machine(), heroine->machine());
    enum : size_t { Jog, JogState, Attack1, Attack1State, Count };
    const std::array<kit::AnimName, Count> names = {
        {{A::CanJog, false}, {A::jog, true}, {A::CanAttack1, false}, {A::Attack1, true}}};
    kit::AnimPlaces<Count> places;
    EXPECT_EQ(places[Jog], -1); // nothing looked up yet

    eng::Ref<eng::Animator> handle(soldier);
    ASSERT_EQ(places.get(handle, names), soldier);
    EXPECT_EQ(places[Jog], soldier->machine()->parameterIndex(A::CanJog));
    EXPECT_GE(places[Jog], 0);
    EXPECT_EQ(places[Attack1], -1); // the soldier's machine has no such parameter
    EXPECT_EQ(places[Attack1State], -1);
    soldier->setBoolAt(places[Attack1], true); // changes nothing
    soldier->setBoolAt(places[Jog], true);
    EXPECT_TRUE(soldier->getBool(A::CanJog));
    frames(2);
    EXPECT_EQ(soldier->stateName(), A::jog);
    EXPECT_TRUE(soldier->isStateAt(places[JogState]));
    EXPECT_FALSE(soldier->isStateAt(places[Attack1State]));

    // Another machine under the same handle: the places are found again.
    handle = eng::Ref<eng::Animator>(heroine);
    ASSERT_EQ(places.get(handle, names), heroine);
    EXPECT_EQ(places[Attack1], heroine->machine()->parameterIndex(A::CanAttack1));
    EXPECT_EQ(places[Attack1State], heroine->machine()->stateIndex(A::Attack1));
    ASSERT_GE(places[Attack1], 0);
    heroine->setBoolAt(places[Attack1], true);
    frames(2);
    EXPECT_EQ(heroine->stateName(), A::Attack1);
    EXPECT_TRUE(heroine->isStateAt(places[Attack1State]));
    EXPECT_EQ(places[JogState], -1); // hers is "Jog", not "jog"

    // Gone: no animator, and the places stay as they were.
    scene().destroy(&heroine->gameObject());
    frames(1);
    EXPECT_EQ(places.get(handle, names), nullptr);
}

} // namespace
} // namespace game
