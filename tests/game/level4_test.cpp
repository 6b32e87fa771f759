// Level 4's scripts in a world built by hand, and the promises the level's scene file keeps.
#include <gtest/gtest.h>

#include <functional>

#include "app/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemies/WaypointSoldiers.h"
#include "game/levels/ClosingCinematic.h"
#include "game/levels/level4/GMlv4.h"
#include "game/levels/level4/Lvl4Areas.h"
#include "game/levels/level4/ZahakCinematicLevel_1.h"
#include "game/levels/level4/ZahakCinematicLevel_2.h"
#include "game/levels/transitions/SceneTransition.h"
#include "game/menus/ButtonsScript.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

// Fixture for scenes built in code. Log recording is on because some tests count messages, and one
// world serves the whole test, so entries from several loads add up.
struct Level4Scripts : ::testing::Test {
    World world;
    testkit::FnSource source;

    void SetUp() override {
        world.setSceneSource(&source);
        world.setBuildOrder({"Hand", "Next"});
        world.log().setRecording(true);
    }
    // The fill function runs inside loadSceneNow, so it may capture the caller's locals by
    // reference and set them. A failed assertion here ends only this helper, not the calling test.
    void load(std::function<void(Scene&)> fill) {
        source.fill = std::move(fill);
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("Hand", err)) << err;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(0.02f);
    }
};

// Checks one area type in a fresh scene with woken + 1 soldiers. `woken` must be at least 2,
// because ai[2] is read directly; at exactly 2, ai[2] is also the extra soldier, and only ai[0] is
// left to be woken.
template <class Area> void checkArea(Level4Scripts& t, int woken, const char* name) {
    SCOPED_TRACE(name);
    std::vector<game::Enemy2AI*> ai;
    Area* area = nullptr;
    Collider* heroine = nullptr;
    Collider* stranger = nullptr;
    t.load([&](Scene& s) {
        area = s.createObject("Area")->addComponent<Area>();
        // One soldier more than the area wakes: the extra one must keep patrolling.
        area->Soldiers.clear();
        for (int i = 0; i <= woken; ++i) {
            GameObject* soldier = s.createObject("Soldier" + std::to_string(i));
            ai.push_back(soldier->addComponent<game::Enemy2AI>());
            area->Soldiers.emplace_back(soldier);
        }
        GameObject* h = s.createObject("Rodaz");
        h->setTag("Player");
        heroine = h->addComponent<SphereCollider>();
        GameObject* o = s.createObject("Crate");
        o->setTag("Enemy");
        stranger = o->addComponent<SphereCollider>();
    });
    t.frames(1);
    // The second soldier has already fallen when the heroine comes.
    t.world.scene().destroy(&ai[1]->gameObject());
    t.frames(1);
    area->onEnter(*stranger);
    // ai[1] is left out here and below because its object has been destroyed.
    for (game::Enemy2AI* a : {ai[0], ai[2]})
        EXPECT_FALSE(a->HasAttacked) << "only the heroine wakes them";
    area->onEnter(*heroine);
    area->onEnter(*heroine); // a second entry only sets the same flags again
    EXPECT_TRUE(ai[0]->HasAttacked);
    // Starts past the fallen soldier and stops before the extra one: for a count of 4 it checks
    // soldiers 2 and 3, while ai[4] must stay unwoken.
    for (int i = 2; i < woken; ++i)
        EXPECT_TRUE(ai[static_cast<size_t>(i)]->HasAttacked) << "soldier " << i;
    EXPECT_FALSE(ai.back()->HasAttacked) << "beyond the area's count";
    // Skipping a fallen soldier has to be silent. The log is shared by all the areas checked in
    // one test, so a message from an earlier area would fail the later ones too.
    EXPECT_EQ(t.world.log().entries().size(), 0u);
}

} // namespace

TEST_F(Level4Scripts, EachWakeAreaWakesItsOwnCountAndSkipsTheFallen) {
    checkArea<game::Lvl4Area1>(*this, 3, "Lvl4Area1");
    checkArea<game::Lvl4Area2>(*this, 4, "Lvl4Area2");
    checkArea<game::Lvl4Area3>(*this, 3, "Lvl4Area3");
    checkArea<game::Lvl4Area4>(*this, 4, "Lvl4Area4");
    checkArea<game::Lvl4Area5>(*this, 2, "Lvl4Area5");
}

TEST_F(Level4Scripts, WakeAreaListsStartAtTheirDesignerSizes) {
    // These are plain objects outside any scene, so the sizes come from construction alone and not
    // from scene data.
    EXPECT_EQ(game::Lvl4Area1().Soldiers.size(), 3u);
    EXPECT_EQ(game::Lvl4Area2().Soldiers.size(), 4u);
    EXPECT_EQ(game::Lvl4Area3().Soldiers.size(), 3u);
    EXPECT_EQ(game::Lvl4Area4().Soldiers.size(), 4u);
    EXPECT_EQ(game::Lvl4Area5().Soldiers.size(), 2u);
    EXPECT_EQ(game::GMlv4().Enemies.size(), 20u);
    EXPECT_EQ(game::ZahakCinematicLevel_1().Enemy.size(), 4u);
}

// Builds Holder > Rodaz > Sword and asks the cinematic to hide all three. The first two would take
// the tagged heroine with them and must be refused; the sword lies below her and may go.
TEST_F(Level4Scripts, ACinematicNeverHidesWhatHoldsTheHeroine) {
    GameObject *heroine = nullptr, *part = nullptr, *holder = nullptr, *prop = nullptr;
    game::ZahakCinematicLevel_2* cinematic = nullptr;
    load([&](Scene& s) {
        holder = s.createObject("Holder");
        heroine = s.createObject("Rodaz", holder);
        heroine->setTag("Player");
        part = s.createObject("Sword", heroine);
        prop = s.createObject("Torch");
        GameObject* z = s.createObject("Zahak");
        cinematic = z->addComponent<game::ZahakCinematicLevel_2>();
        // Kept disabled while the scene is built, so that the hiding starts only when the test
        // enables it with all three references set.
        cinematic->setEnabled(false);
        cinematic->Dis1 = holder;
        cinematic->Dis2 = heroine;
        cinematic->Dis3 = part;
    });
    cinematic->setEnabled(true);
    frames(1);
    EXPECT_TRUE(holder->activeSelf());
    // Checked through the hierarchy, since an inactive parent would hide her even with her own
    // flag still on.
    EXPECT_TRUE(heroine->activeInHierarchy());
    EXPECT_FALSE(part->activeSelf());
    // One message for each refusal, Dis1 and Dis2; hiding the sword logs no such message.
    EXPECT_EQ(world.log().count("holds the heroine's tagged object"), 2u);
    // The same helper called directly on an object unrelated to her, to show that it does hide
    // what it is allowed to.
    game::hideUnlessHeroine(*cinematic, prop);
    EXPECT_FALSE(prop->activeSelf());
}

TEST_F(Level4Scripts, ThePanelsPauseStopsTheLevelClock) {
    game::ButtonsScript* panel = nullptr;
    load([&](Scene& s) {
        GameObject* p = s.createObject("Panel");
        panel = p->addComponent<game::ButtonsScript>();
        s.createObject("GM")->addComponent<game::GMlv4>()->ButtonScriptsGameobject = p;
        s.createObject("Soldier")->setTag("Enemy");
    });
    frames(1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // The flag is only a request: the clock changes in the next frame. Frames must therefore keep
    // reaching the level script at time scale 0, or clearing the flag could not start the clock
    // again.
    panel->OnPause = true;
    frames(1);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    panel->OnPause = false;
    frames(1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

namespace {

// Fixture on the real scene files, with a new runtime for each load. Its test steps no frames, so
// it sees the scene as loading left it.
struct Lvl4Scene : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    void load(const char* scene) {
        std::string err;
        rt = app::Runtime::create({}, err);
        ASSERT_TRUE(rt) << err;
        ASSERT_TRUE(rt->world.loadSceneNow(scene, err)) << err;
    }
    Scene& scene() { return rt->world.scene(); }
    GameObject* heroine() { return scene().findWithTag("Player"); }
    /// True when hiding `o` would hide the heroine's tagged object.
    bool holdsHeroine(const GameObject* o) {
        // Climbs from the heroine herself to the root, so she counts as holding herself, while her
        // children, such as "Model", do not hold her. Without a heroine the answer is false.
        for (const GameObject* h = heroine(); h; h = h->parent())
            if (h == o) return true;
        return false;
    }
};

} // namespace

TEST_F(Lvl4Scene, Lvl4HoldsWhatItsScriptsCount) {
    load("Lvl4");
    // Must hold before the rest, because her child "Model" is looked up through this pointer
    // further down.
    ASSERT_NE(heroine(), nullptr);
    // The areas wake 3 + 4 + 3 + 4 + 2 = 16 soldiers; with Zahak's four and Reina that makes 21.
    EXPECT_EQ(scene().countWithTag("Enemy"), 21) << "16 in the areas, 4 released by Zahak, Reina";
    auto* gm = scene().findComponent<game::GMlv4>();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->Zahak);
    EXPECT_FALSE(gm->Zahak->activeSelf()) << "Zahak comes with the walk-in";
    auto* closing = gm->Zahak->getComponent<game::ZahakCinematicLevel_2>();
    ASSERT_NE(closing, nullptr);
    EXPECT_FALSE(closing->enabled());
    ASSERT_TRUE(closing->Dis1);
    EXPECT_EQ(closing->Dis1.get(), heroine()->findChild("Model")) << "her figure goes, the copy stands in";
    // An empty reference is allowed and skipped; one that is set must not be the heroine or any of
    // her parents, or the cinematic would refuse to hide it.
    for (const Ref<GameObject>& d : {closing->Dis1, closing->Dis2, closing->Dis3})
        if (d) {
            EXPECT_FALSE(holdsHeroine(d.get())) << d->path();
        }
    ASSERT_TRUE(closing->TransitionWindow);
    EXPECT_FALSE(closing->TransitionWindow->activeSelf());
    auto* fade = closing->TransitionWindow->getComponent<game::SceneTransition>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->SceneNumber, 8);
    // The stand-in copy is a prop: no tag and no controller of its own.
    GameObject* copy = rt->world.instantiate(closing->PlayerPrefab, {});
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->tag().empty());
    EXPECT_EQ(copy->getComponentByName("PlayerMovement"), nullptr);

    // Every soldier an area or the walk-in wakes is a counted "Enemy" soldier.
    int listed = 0;
    // A failed ASSERT leaves only this lambda, so an empty entry also cuts the count short and the
    // total below fails as well.
    auto countSoldiers = [&](const std::vector<Ref<GameObject>>& list) {
        for (const Ref<GameObject>& s : list) {
            ASSERT_TRUE(s);
            EXPECT_EQ(s->tag(), "Enemy") << s->path();
            EXPECT_NE(s->getComponent<game::Enemy2AI>(), nullptr) << s->path();
            ++listed;
        }
    };
    // The cast to the shared base finds wake areas of whatever concrete type, so they need not be
    // listed here.
    for (Behaviour* b : scene().behaviours())
        if (auto* area = dynamic_cast<game::Lvl4WakeArea*>(b)) countSoldiers(area->Soldiers);
    auto* walkIn = gm->Zahak->getComponent<game::ZahakCinematicLevel_1>();
    ASSERT_NE(walkIn, nullptr);
    countSoldiers(walkIn->Enemy);
    // 16 from the areas plus 4 from the walk-in. Entries are counted, not distinct soldiers, so
    // one listed twice would count twice. Reina, checked next, is the 21st tagged enemy and stands
    // in her own field.
    EXPECT_EQ(listed, 20);
    ASSERT_TRUE(walkIn->Reina);
    EXPECT_EQ(walkIn->Reina->tag(), "Enemy");
    ASSERT_TRUE(walkIn->barrier3);
    EXPECT_FALSE(walkIn->barrier3->activeSelf());
}
