// The promises level 5's scene file keeps to its scripts.
#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "engine/core/World.h"
#include "game/enemies/ChasingBosses.h"
#include "game/levels/level5/GMLevel5.h"
#include "game/levels/level5/Level5Area6.h"
#include "game/levels/level5/ZahakLevel5Cinematic.h"
#include "game/levels/transitions/SceneTransition.h"

using namespace eng;

// The scene is loaded and then inspected without a single world.step, so these checks cover its
// wiring and starting state, not play. ASSERT guards pointers that later lines follow; EXPECT lets
// the remaining checks run on.
TEST(Lvl5Scene, HoldsWhatItsScriptsCount) {
    std::string err;
    auto rt = app::Runtime::create({}, err);
    ASSERT_TRUE(rt) << err;
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl5", err)) << err;
    Scene& scene = rt->world.scene();
    GameObject* heroine = scene.findWithTag("Player");
    ASSERT_NE(heroine, nullptr);
    // At least ten tagged enemies are needed; exactly nine would fail.
    EXPECT_GT(scene.countWithTag("Enemy"), 9) << "the first barrier must not open at once";
    ASSERT_NE(scene.findComponent<game::GMLevel5>(), nullptr);

    auto* zahak = scene.findComponent<game::ZahakAI>();
    ASSERT_NE(zahak, nullptr);
    GameObject& z = zahak->gameObject();
    EXPECT_NE(z.tag(), "Enemy") << "Zahak stays after death; counted, he would hold the last barrier shut";
    EXPECT_EQ(zahak->HealthObject.get(), &z);
    auto* closing = z.getComponent<game::ZahakLevel5Cinematic>();
    ASSERT_NE(closing, nullptr);
    // The cinematic must be present but switched off, since an enabled one would be live from the
    // first frame.
    EXPECT_FALSE(closing->enabled());
    EXPECT_EQ(closing->Player.get(), heroine);
    // The parts that vanish are hers, but never her tagged root (the death screen watches it).
    ASSERT_TRUE(closing->PlayerPart1);
    EXPECT_EQ(closing->PlayerPart1.get(), heroine->findChild("Model")) << "her whole visible figure";
    for (const Ref<GameObject>& part : {closing->PlayerPart1, closing->PlayerPart2, closing->PlayerPart3}) {
        // PlayerPart2 and PlayerPart3 may be left unset; PlayerPart1 was required above.
        if (!part) continue;
        EXPECT_NE(part.get(), heroine);
        bool under = false;
        // The climb starts at the parent, so a part does not count as its own ancestor, and a part
        // nested several levels below the heroine still passes.
        for (GameObject* p = part->parent(); p; p = p->parent())
            under = under || p == heroine;
        EXPECT_TRUE(under) << part->path();
    }
    ASSERT_TRUE(closing->TransitionWindow);
    EXPECT_FALSE(closing->TransitionWindow->activeSelf());
    auto* fade = closing->TransitionWindow->getComponent<game::SceneTransition>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->SceneNumber, 9);

    auto* area6 = scene.findComponent<game::Level5Area6>();
    ASSERT_NE(area6, nullptr);
    // Checked before the next line follows the reference; the barrier must exist yet start
    // inactive.
    ASSERT_TRUE(area6->Barrier3);
    EXPECT_FALSE(area6->Barrier3->activeSelf());
}
