// Level 6's numbers must agree: each barrier opens exactly when the soldiers before it have all
// dropped their coins, and the scene holds the soldiers the areas send.
#include "game/levels/level6/GMLevel6.h"
#include "game/levels/level6/Lvl6Areas.h"
#include "heroine_world.h"

using namespace game;

namespace {
int soldiers(const WaveAreaRule& r) {
    return r.waves * r.perWave;
}
} // namespace

TEST(Level6Counts, EachBarrierOpensWhenTheAreasBeforeItAreBeaten) {
    using namespace wave_rules;
    EXPECT_EQ(GMLevel6::Barrier1At, soldiers(Area1));
    EXPECT_EQ(GMLevel6::Barrier2At, soldiers(Area1) + soldiers(Area2) + soldiers(Area3));
    EXPECT_EQ(GMLevel6::Barrier3At, GMLevel6::Barrier2At + soldiers(Area4) + soldiers(Area5));
    // The portal needs one soldier of the last area, which can always be reached.
    EXPECT_EQ(GMLevel6::PortalAt, GMLevel6::Barrier3At + 1);
    EXPECT_GE(soldiers(Area6), 1);
}

namespace {
struct Level6Scene : heroine_test::GameWorld {};

template <class T> void expectArea(eng::Scene& scene, const char* name, const WaveAreaRule& rule) {
    SCOPED_TRACE(name);
    eng::GameObject* o = scene.find(name);
    ASSERT_TRUE(o);
    T* area = o->getComponent<T>();
    ASSERT_TRUE(area);
    ASSERT_EQ(static_cast<int>(area->EnemyList.size()), soldiers(rule));
    ASSERT_EQ(area->ParticleEffect.size(), area->EnemyList.size());
    for (auto& s : area->EnemyList) {
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->activeSelf()) << s->name() << " must wait for its wave";
        EXPECT_NE(s->template getComponent<EnemyLv6AI>(), nullptr) << s->name();
    }
}
} // namespace

TEST_F(Level6Scene, EveryAreaHoldsTheSoldiersItSendsWaitingForTheirWave) {
    load("Lvl6");
    expectArea<Lvl6Area1>(scene(), "Area1", wave_rules::Area1);
    expectArea<Lvl6Area2>(scene(), "Area2", wave_rules::Area2);
    expectArea<Lvl6Area3>(scene(), "Area3", wave_rules::Area3);
    expectArea<Lvl6Area4>(scene(), "Area4", wave_rules::Area4);
    expectArea<Lvl6Area5>(scene(), "Area5", wave_rules::Area5);
    expectArea<Lvl6Area6>(scene(), "Area6", wave_rules::Area6);
}
