// Level 2's squad areas act on exactly their squad size of entries, and skip soldiers already gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemies/SquadSoldiers.h"
#include "game/levels/level2/SquadAreas.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

// One parameter set: the area type's name, its squad size, and a function that adds that component
// to an object. The name becomes part of the gtest test name, so it must be unique and hold only
// letters, digits and underscores.
struct AreaCase {
    const char* name;
    int squad;
    std::function<game::SquadArea*(GameObject*)> add;
};

// Hides the concrete type T inside the lambda. The explicit return type converts to the common
// base, so different area types fit in one parameter list.
template <class T> AreaCase areaCase(const char* name, int squad) {
    return {name, squad, [](GameObject* o) -> game::SquadArea* { return o->addComponent<T>(); }};
}

// Runs the same checks for each area type. The pointers are filled in by the scene-building lambda
// while loadSceneNow runs, so they are valid only after SetUp has loaded the scene.
struct SquadAreaTest : ::testing::TestWithParam<AreaCase> {
    World world;
    testkit::FnSource source;
    game::SquadArea* area = nullptr;
    SphereCollider* heroine = nullptr;
    SphereCollider* stranger = nullptr;
    std::vector<GameObject*> soldiers;

    void SetUp() override {
        world.setSceneSource(&source);
        world.setBuildOrder({"Lvl2"});
        source.fill = [&](Scene& s) {
            area = GetParam().add(s.createObject("Area"));
            GameObject* h = s.createObject("Rodaz");
            h->setTag("Player");
            heroine = h->addComponent<SphereCollider>();
            GameObject* other = s.createObject("Crate");
            other->setTag("player"); // tags are exact
            stranger = other->addComponent<SphereCollider>();
            // One soldier more than the squad: the designer's list may run longer.
            for (int i = 0; i <= GetParam().squad; ++i) {
                GameObject* o = s.createObject("Soldier" + std::to_string(i));
                soldiers.push_back(o);
            }
        };
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("Lvl2", err)) << err;
        // The area comes with empty slots for its squad; they are dropped so that entry i is
        // exactly soldier i. With a squad of 3 the list then holds four, and soldiers.back() is
        // the one past the limit.
        area->Soldiers.clear();
        for (GameObject* o : soldiers)
            area->Soldiers.emplace_back(o->addComponent<game::SoldierAI>());
    }
    // The destroyed check comes first, so a removed soldier is never asked for its component.
    int engaged() const {
        int n = 0;
        for (GameObject* o : soldiers)
            if (!o->isDestroyed() && o->getComponent<game::SoldierAI>()->KatiyaEncountred) ++n;
        return n;
    }
};

TEST_P(SquadAreaTest, EngagesItsSquadWhileTheHeroineIsInside) {
    const int n = GetParam().squad;
    EXPECT_EQ(GetParam().add(world.scene().createObject("Fresh"))->Soldiers.size(), static_cast<size_t>(n))
        << "created with its squad size";
    // The handlers are called directly, so the result does not depend on colliders overlapping or
    // on physics steps.
    area->onEnter(*stranger);
    EXPECT_EQ(engaged(), 0);
    area->onEnter(*heroine);
    EXPECT_EQ(engaged(), n);
    EXPECT_FALSE(soldiers.back()->getComponent<game::SoldierAI>()->KatiyaEncountred) << "past the squad size";
    area->onLeave(*heroine);
    EXPECT_EQ(engaged(), 0);

    // The first soldier falls and is removed; the list keeps its entry.
    world.scene().destroy(soldiers.front());
    // The soldier is checked as destroyed only after this step, before the area is entered again.
    world.step(0.02f);
    ASSERT_TRUE(soldiers.front()->isDestroyed());
    area->onEnter(*heroine);
    // The squad size limits list entries, not living soldiers. With a squad of 3, entry 0 is gone,
    // entries 1 and 2 engage, and entry 3 is not called up as a replacement, so two are engaged.
    EXPECT_EQ(engaged(), n - 1);
}

// The sizes here are the expected values: each must match both the list length a new area is
// created with and the number of soldiers it engages.
INSTANTIATE_TEST_SUITE_P(Level2, SquadAreaTest,
                         ::testing::Values(areaCase<game::AreaActivator1Script>("AreaActivator1Script", 3),
                                           areaCase<game::AreaActivator2Script>("AreaActivator2Script", 3),
                                           areaCase<game::AreaActivator3>("AreaActivator3", 4),
                                           areaCase<game::AreaActivator4>("AreaActivator4", 3),
                                           areaCase<game::AreaActivator5>("AreaActivator5", 3),
                                           areaCase<game::AreaActivator6>("AreaActivator6", 5),
                                           areaCase<game::AreaActivator7>("AreaActivator7", 5),
                                           areaCase<game::AreaActivator8>("AreaActivator8", 4)),
                         [](const ::testing::TestParamInfo<AreaCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
