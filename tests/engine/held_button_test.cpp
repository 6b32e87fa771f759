// A button held down: pressing runs its operation, letting go its release, once; one that leaves
// the screen while held lets go by itself, so nothing stays held behind whatever hid it.
#include <gtest/gtest.h>

#include "engine/content/EngineTypes.h"
#include "engine/content/PlayerInput.h"
#include "engine/media/PathMover.h"
#include "engine/ui/Button.h"
#include "engine/ui/HeldButton.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

// A mover that runs on a loop, and a held button on a panel that stops it while held.
void fill(Scene& s) {
    GameObject* a = s.createObject("A");
    GameObject* b = s.createObject("B");
    b->setLocalPosition({10, 0, 0});
    GameObject* mover = s.createObject("Mover");
    auto* pm = mover->addComponent<PathMover>();
    pm->markers = {a, b};
    pm->loop = true;
    GameObject* panel = s.createObject("Panel");
    GameObject* hold = s.createObject("Hold", panel);
    auto* button = hold->addComponent<Button>();
    button->target = mover;
    button->operation = "PathMover.Stop";
    hold->addComponent<HeldButton>()->release = "PathMover.Play";
}

struct Session {
    World world;
    testkit::FnSource source;
    PlayerInput input{world, nullptr};
    Session() {
        registerEngineTypes();
        source.fill = fill;
        world.setSceneSource(&source);
        world.setBuildOrder({"H"});
        std::string err;
        EXPECT_TRUE(world.loadSceneNow("H", err)) << err;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(1.0f / 60);
    }
    PathMover& mover() { return *world.scene().find("Mover")->getComponent<PathMover>(); }
    HeldButton& held() { return *world.scene().find("Panel/Hold")->getComponent<HeldButton>(); }
    GameObject& panel() { return *world.scene().find("Panel"); }
};

struct HeldButtons : ::testing::Test, Session {};

} // namespace

TEST_F(HeldButtons, PressingRunsTheOperationAndLettingGoTheReleaseOnce) {
    ASSERT_TRUE(mover().isPlaying());
    ASSERT_TRUE(input.hold("Panel/Hold"));
    EXPECT_FALSE(mover().isPlaying());
    EXPECT_TRUE(held().held());
    frames(30);
    EXPECT_FALSE(mover().isPlaying()) << "held, nothing lets go by itself";
    ASSERT_TRUE(input.letGo("Panel/Hold"));
    EXPECT_TRUE(mover().isPlaying());
    EXPECT_FALSE(held().held());
    mover().Stop();
    input.letGo("Panel/Hold");
    EXPECT_FALSE(mover().isPlaying()) << "a second letting go runs nothing";
}

TEST_F(HeldButtons, HidingAHeldButtonLetsGoAndLettingGoWhileHiddenChangesNothing) {
    ASSERT_TRUE(input.hold("Panel/Hold"));
    panel().setActive(false);
    EXPECT_TRUE(mover().isPlaying()) << "hidden with its panel, it let go at once";
    EXPECT_FALSE(held().held());
    mover().Stop();
    EXPECT_TRUE(input.letGo("Panel/Hold")) << "the finger or key lifted while it is hidden";
    EXPECT_FALSE(mover().isPlaying());
    std::string error;
    EXPECT_FALSE(input.hold("Panel/Hold", &error)) << "a hidden button is not pressed";
    panel().setActive(true);
    frames(5);
    EXPECT_FALSE(held().held()) << "back on screen, it rests";
    EXPECT_FALSE(mover().isPlaying());

    // Switched off alone, its object still there: it lets go at the next frame.
    ASSERT_TRUE(input.hold("Panel/Hold"));
    world.scene().find("Panel/Hold")->getComponent<Button>()->setEnabled(false);
    frames(1);
    EXPECT_TRUE(mover().isPlaying());
    EXPECT_FALSE(held().held());
}

TEST_F(HeldButtons, AHeldPressIsRecordedAndPlaysBack) {
    Replay rec{"H", 1, 60, 0, {}};
    input.record(&rec.actions);
    for (int f = 0; f < 120; ++f) {
        if (f == 10) {
            EXPECT_TRUE(input.hold("Panel/Hold"));
        }
        if (f == 70) {
            EXPECT_TRUE(input.letGo("Panel/Hold"));
        }
        frames(1);
        ++rec.frames;
    }
    ASSERT_EQ(rec.actions.size(), 2u);
    const uint64_t recorded = stateHash(world);

    JsonDocument doc;
    std::string err;
    ASSERT_TRUE(parseJson(rec.toJson().dump(), "held.json", doc, &err)) << err;
    Replay loaded;
    ASSERT_TRUE(Replay::fromJson(doc, loaded, err)) << err;
    EXPECT_EQ(loaded.actions[0].kind, PlayerAction::Kind::Hold);
    EXPECT_EQ(loaded.actions[1].kind, PlayerAction::Kind::LetGo);

    Session again;
    EXPECT_EQ(playReplay(again.world, again.input, loaded), 0u);
    EXPECT_EQ(stateHash(again.world), recorded);
}
