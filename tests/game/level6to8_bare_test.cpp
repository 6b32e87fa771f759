// The last three levels' scripts with nothing linked, as a half-made scene would leave them:
// they run their steps and skip what is missing.
#include "engine/physics/Collider.h"
#include "game/levels/level6/GMLevel6.h"
#include "game/levels/level6/Lvl6Areas.h"
#include "game/levels/level7/FountainOfH.h"
#include "game/levels/level7/GMLevel7.h"
#include "game/levels/level8/GMLevel8.h"
#include "game/levels/level8/KarvashCinematic.h"
#include "heroine_world.h"

using namespace game;

namespace {

struct BareLevels : heroine_test::GameWorld {
    /// A trigger volume at the origin carrying T, nothing linked.
    template <class T> T* area(const std::string& name) {
        eng::GameObject* o = scene().createObject(name);
        o->addComponent<eng::BoxCollider>()->isTrigger = true;
        T* c = o->addComponent<T>();
        scene().wake(o);
        return c;
    }
    /// A bare "Player" body walking into the origin.
    void heroineEnters() {
        eng::GameObject* her = scene().createObject("Her");
        her->setTag("Player");
        her->addComponent<eng::SphereCollider>()->radius = 0.5f;
        scene().wake(her);
    }
};

} // namespace

TEST_F(BareLevels, ManagersWithoutLinksFollowNoPanelAndTouchNothing) {
    load("ArenaLevelExits");
    auto* m6 = spawn<GMLevel6>("M6");
    auto* m7 = spawn<GMLevel7>("M7");
    auto* m8 = spawn<GMLevel8>("M8");
    GMLevel6::EnemiesKilledCount = 40;
    GMLevel8::PlayCinematic2 = true;
    world().time().timeScale = 0; // no panel means not paused
    frames(3);
    EXPECT_EQ(world().time().timeScale, 1.0f);
    EXPECT_EQ(m6->EnemiesCount, 40);
    EXPECT_FALSE(m6->BScript);
    EXPECT_NEAR(m7->timeCurrent, 0.006f, 1e-6f);
    EXPECT_FALSE(m8->KarvAI);
    for (const auto& e : world().log().entries())
        EXPECT_NE(e.kind, eng::LogKind::Error) << e.text;
}

TEST_F(BareLevels, AreasFountainAndWalkInWithEmptyListsRunTheirWholeCourse) {
    load("ArenaLevelExits");
    auto* waves = area<Lvl6Area3>("Waves");
    waves->EnemyList.resize(2); // shorter than the area uses, and empty slots
    auto* again = area<Lvl6Area6>("Again");
    auto* fountain = area<FountainOfH>("Fountain");
    auto* walkIn = area<KarvashCinematic>("WalkIn");
    heroineEnters();
    for (int i = 0; i < 50 * 14; ++i)
        world().step(1.0f / 50); // past the third wave
    EXPECT_TRUE(waves->IsActive);
    EXPECT_FALSE(waves->EnemyAI);
    EXPECT_FALSE(again->Barrier3);
    EXPECT_EQ(fountain->LocalAmountHealth, 0.0f); // no heroine vitals linked: nothing to refill
    EXPECT_TRUE(walkIn->CanWalk);                 // only a "Navigation" mark stops the walk
    EXPECT_EQ(world().pendingContinuations(), 0u);
}
