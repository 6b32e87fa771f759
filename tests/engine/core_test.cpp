// The frame rules the game's behaviours rely on.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessValues.h"
#include "engine/core/World.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

// Checks the order and timing of a world's frames by letting probe behaviours and systems append
// entries to this one shared list, which the tests then compare or count. A CoreTest test builds
// its scene through a callback given to load(), moves time on with world.step(), and reads the
// list. SetUp clears it before each such test, and many tests clear it again midway so that only
// later frames count. A few plain tests cover random ranges, opening web addresses and resetting
// registered values, and need no scene.
std::vector<std::string> journal;

// Each hook writes the id followed by its own name. The id is read when the hook runs, so it must
// be set before the first hook whose entry a test looks for.
struct Probe : Behaviour {
    std::string id = "p";
    void created() override { journal.push_back(id + ".created"); }
    void start() override { journal.push_back(id + ".start"); }
    void physicsStep() override { journal.push_back(id + ".physics"); }
    void frame() override { journal.push_back(id + ".frame"); }
    void onEnabled() override { journal.push_back(id + ".enabled"); }
    void onDisabled() override { journal.push_back(id + ".disabled"); }
};

// Records where systems run relative to behaviours. The constructor takes the scene, unused here,
// because systems are made through scene.system<T>().
struct LateSystem : SceneSystem {
    explicit LateSystem(Scene&) {}
    int order() const override { return 0; }
    void physicsStep(float) override { journal.push_back("system.physics"); }
    void lateFrame(float) override { journal.push_back("system.late"); }
};

struct CoreTest : ::testing::Test {
    World world;
    testkit::FnSource source;
    void SetUp() override {
        journal.clear();
        // Builds the object for world.instantiate(). The id is set before wake(), because wake()
        // brings on the created hook and its entry must read "copy.created", not "p.created".
        source.make = [](Scene& scene, const std::string& name, Vec3 p, Quat r) {
            GameObject* o = scene.createObject(name);
            o->setLocalPosition(p);
            o->setLocalRotation(r);
            o->addComponent<Probe>()->id = name;
            scene.wake(o);
            return o;
        };
        world.setSceneSource(&source);
        // The place in this list is the scene's number: First is 0 and Second is 1.
        world.setBuildOrder({"First", "Second"});
    }
    // The callback stays in the source and runs again if the test loads another scene, so anything
    // it captures by reference must live as long as the test. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void load(std::function<void(Scene&)> fill) {
        source.fill = std::move(fill);
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("First", err)) << err;
    }
    // With no parent given, the object becomes a root. The id equals the object's name, so journal
    // entries can be matched to paths.
    static Probe* addProbe(Scene& s, const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = s.createObject(name, parent);
        auto* p = o->addComponent<Probe>();
        p->id = name;
        return p;
    }
    size_t countOf(const std::string& entry) { return std::count(journal.begin(), journal.end(), entry); }
};

} // namespace

TEST_F(CoreTest, OneFrameRunsItsStepsInOrder) {
    load([&](Scene& s) {
        Probe* p = addProbe(s, "a");
        s.system<LateSystem>();
        (void)p;
    });
    Probe* a = world.scene().find("a")->getComponent<Probe>();
    // A delay of zero does not run the callback at once. It waits for its place in the next step,
    // after the frame hooks and before the systems' late pass.
    a->after(0.0f, [] { journal.push_back("a.continuation"); });
    // Drops the entries made while loading, such as a.created, which are not part of the frame
    // being compared.
    journal.clear();
    world.step(0.02f); // exactly one physics step
    std::vector<std::string> want = {"a.start", "a.physics",      "system.physics",
                                     "a.frame", "a.continuation", "system.late"};
    EXPECT_EQ(journal, want);
}

TEST_F(CoreTest, CreatedOnceWhenFirstActiveAndStartBeforeFirstFrame) {
    load([&](Scene& s) {
        GameObject* parent = s.createObject("parent");
        parent->setActive(false);
        addProbe(s, "child", parent);
    });
    world.step(0.02f);
    EXPECT_EQ(countOf("child.created"), 0u) << "an inactive object is not created yet";
    world.scene().find("parent")->setActive(true);
    EXPECT_EQ(countOf("child.created"), 1u);
    EXPECT_EQ(countOf("child.start"), 0u) << "start waits for the next frame";
    world.step(0.02f);
    // Switching off and on again must repeat neither created nor start, so both counts below stay
    // at 1.
    world.scene().find("parent")->setActive(false);
    world.scene().find("parent")->setActive(true);
    world.step(0.02f);
    EXPECT_EQ(countOf("child.created"), 1u);
    EXPECT_EQ(countOf("child.start"), 1u);
    auto startAt = std::find(journal.begin(), journal.end(), "child.start");
    auto frameAt = std::find(journal.begin(), journal.end(), "child.frame");
    EXPECT_LT(startAt, frameAt);
}

TEST_F(CoreTest, ActiveInHierarchyNeedsEveryAncestor) {
    load([&](Scene& s) {
        GameObject* a = s.createObject("a");
        GameObject* b = s.createObject("b", a);
        addProbe(s, "c", b);
    });
    GameObject* a = world.scene().find("a");
    GameObject* c = world.scene().find("a/b/c");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    // Only the parent's flag changes. The grandchild keeps its own flag but hears onDisabled at
    // once, without a step in between.
    a->setActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(countOf("c.disabled"), 1u);
    journal.clear();
    world.step(0.1f);
    EXPECT_EQ(countOf("c.frame"), 0u) << "hooks do not run under an inactive ancestor";
    a->setActive(true);
    world.step(0.1f);
    EXPECT_EQ(countOf("c.frame"), 1u);
}

TEST_F(CoreTest, ObjectPathsWalkRootThenChildrenByName) {
    load([&](Scene& s) {
        GameObject* a = s.createObject("a");
        GameObject* b = s.createObject("b", a);
        s.createObject("c", b);
        // Made after a/b/c on purpose, so the lookup of "c" shows that creation order decides, not
        // being a root.
        s.createObject("c"); // a root named as a grandchild: a plain name finds the first made
    });
    Scene& s = world.scene();
    GameObject* a = s.find("a");
    ASSERT_NE(a, nullptr);
    struct Case {
        const char* path;
        const char* found; // the found object's path, or null for none
    };
    // A path with a slash starts at a root, so "b/c" finds nothing although b has a child c. One
    // trailing slash is accepted, but an empty name in the middle, as in "a//b", matches nothing.
    for (const Case& c :
         {Case{"a/b/c", "a/b/c"}, Case{"a/b", "a/b"}, Case{"c", "a/b/c"}, Case{"a/", "a"},
          Case{"a/x", nullptr}, Case{"a//b", nullptr}, Case{"b/c", nullptr}, Case{"", nullptr}}) {
        GameObject* o = s.find(c.path);
        if (!c.found)
            EXPECT_EQ(o, nullptr) << c.path;
        else
            EXPECT_EQ(o ? o->path() : "(none)", c.found) << c.path;
    }
    // An empty path means the object itself here, whereas the scene's find("") gives null.
    EXPECT_EQ(a->findPath(""), a);
    EXPECT_EQ(a->findPath("b/c"), s.find("a/b/c"));
    EXPECT_EQ(a->findPath("c"), nullptr) << "only below the object";
}

TEST_F(CoreTest, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    load([&](Scene& s) { addProbe(s, "a"); });
    journal.clear();
    // Each frame is about 0.83 of a physics step, so some frames run none and the remainder must
    // carry over. Sixty frames make 1 s, and 1 / 0.02 = 50; losing the remainder or the last step
    // to rounding would show in the count.
    for (int i = 0; i < 60; ++i)
        world.step(1.0f / 60.0f);
    EXPECT_EQ(countOf("a.physics"), 50u) << "one second is fifty 0.02 s steps";
    EXPECT_EQ(countOf("a.frame"), 60u);
    journal.clear();
    world.time().timeScale = 0;
    for (int i = 0; i < 60; ++i)
        world.step(1.0f / 60.0f);
    EXPECT_EQ(countOf("a.physics"), 0u);
    EXPECT_EQ(countOf("a.frame"), 60u) << "frames go on while paused";
}

TEST_F(CoreTest, ContinuationsWaitInGameTimeAndEndOnlyWithTheirObject) {
    load([&](Scene& s) {
        addProbe(s, "a");
        addProbe(s, "b");
    });
    Probe* a = world.scene().find("a")->getComponent<Probe>();
    Probe* b = world.scene().find("b")->getComponent<Probe>();
    int ranA = 0, ranB = 0;
    a->after(0.5f, [&] { ++ranA; });
    b->after(0.5f, [&] { ++ranB; });
    world.time().timeScale = 0;
    // These steps add up to 12 s of real time, far past the 0.5 s delay, but to no game time at
    // all.
    for (int i = 0; i < 120; ++i)
        world.step(0.1f);
    EXPECT_EQ(ranA, 0) << "held while the time scale is 0";
    world.time().timeScale = 1;
    a->gameObject().setActive(false); // deactivation does not cancel
    world.scene().destroy(&b->gameObject());
    // Six steps make 0.6 s of game time, enough to pass the 0.5 s delay.
    for (int i = 0; i < 6; ++i)
        world.step(0.1f);
    EXPECT_EQ(ranA, 1);
    EXPECT_EQ(ranB, 0) << "the end of its object cancels it";
}

namespace {
// Its delayed step uses the behaviour itself, as the game's steps do.
struct Counter : Behaviour {
    int count = 0;
    static inline int ran = 0;
    Delayed later(float seconds) {
        return after(seconds, [this] {
            ++count;
            ++ran;
        });
    }
};
} // namespace

TEST_F(CoreTest, ADelayedStepEndsWithItsBehaviourOrItsHandle) {
    struct Case {
        const char* what;
        std::function<void(Counter&, Delayed&)> act;
        int ran;
    };
    const Case cases[] = {
        {"left alone it runs once", [](Counter&, Delayed&) {}, 1},
        {"its behaviour removed while it waits",
         [](Counter& c, Delayed&) { c.gameObject().removeComponent(&c); }, 0},
        {"cancelled through its handle", [](Counter&, Delayed& d) { d.cancel(); }, 0},
        {"its behaviour disabled (only removal ends it)", [](Counter& c, Delayed&) { c.setEnabled(false); },
         1},
    };
    for (const Case& c : cases) {
        Counter* counter = nullptr;
        load([&](Scene& s) { counter = s.createObject("a")->addComponent<Counter>(); });
        world.step(0.02f);
        Counter::ran = 0;
        Delayed d = counter->later(0.1f);
        EXPECT_TRUE(d.pending()) << c.what;
        c.act(*counter, d);
        for (int i = 0; i < 10; ++i)
            world.step(0.05f);
        EXPECT_EQ(Counter::ran, c.ran) << c.what;
        EXPECT_FALSE(d.pending()) << c.what;
        d.cancel(); // after the fact: harmless
    }
}

TEST_F(CoreTest, ContinuationsRunInDueOrderThenSchedulingOrder) {
    load([&](Scene& s) { addProbe(s, "a"); });
    Probe* a = world.scene().find("a")->getComponent<Probe>();
    std::string order;
    // Scheduled out of order on purpose: the longest wait comes first, and the two equal waits of
    // 0.1 s can be told apart only by the order of the calls.
    a->after(0.3f, [&] { order += "3"; });
    a->after(0.1f, [&] { order += "1"; });
    a->after(0.1f, [&] { order += "2"; });
    for (int i = 0; i < 5; ++i)
        world.step(0.1f);
    EXPECT_EQ(order, "123");
}

TEST_F(CoreTest, DestructionAfterADelayEmptiesReferences) {
    load([&](Scene& s) { addProbe(s, "a"); });
    GameObject* a = world.scene().find("a");
    // These references do not keep their targets alive; they turn empty when the target is
    // destroyed, which the raw pointer a cannot show.
    Ref<GameObject> ref = a;
    Ref<Probe> probe = a->getComponent<Probe>();
    world.scene().destroy(a, 1.0f);
    // Nine steps reach 0.9 s, short of the 1 s delay. The two after the first checks reach 1.1 s,
    // one more than needed, so rounding in the sum of 0.1 steps cannot matter.
    for (int i = 0; i < 9; ++i)
        world.step(0.1f);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(probe);
    for (int i = 0; i < 2; ++i)
        world.step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_TRUE(ref.destroyed());
    EXPECT_EQ(world.scene().find("a"), nullptr);
}

TEST_F(CoreTest, TagQueriesSkipInactiveObjectsAndCompareExactly) {
    load([&](Scene& s) {
        for (const char* n : {"e1", "e2", "e3"})
            s.createObject(n)->setTag("Enemy");
        s.createObject("lower")->setTag("enemy");
    });
    Scene& s = world.scene();
    EXPECT_EQ(s.countWithTag("Enemy"), 3);
    s.find("e1")->setActive(false);
    EXPECT_EQ(s.countWithTag("Enemy"), 2);
    // With e1 inactive, the answer is the first active object in the order they were made.
    EXPECT_EQ(s.findWithTag("Enemy"), s.find("e2"));
    auto all = s.findAllWithTag("Enemy");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], s.find("e3"));
    s.find("e2")->setActive(false);
    s.find("e3")->setActive(false);
    EXPECT_EQ(s.findWithTag("Enemy"), nullptr) << "only inactive ones are left";
    EXPECT_EQ(s.countWithTag("enemy"), 1);
    EXPECT_EQ(s.findWithTag("ENEMY"), nullptr);
    // The step gives the destruction time to take effect before the tag is counted again.
    s.destroy(s.find("lower"));
    world.step(0.01f);
    EXPECT_EQ(s.countWithTag("enemy"), 0);
}

TEST_F(CoreTest, SceneLoadTakesEffectAtTheEndOfTheFrame) {
    int loads = 0;
    load([&](Scene& s) {
        ++loads;
        addProbe(s, s.name());
    });
    // Asks for scene 1 from inside a frame hook, where replacing the scene at once would destroy
    // the behaviour that is still running.
    struct Loader : Behaviour {
        void frame() override {
            world().loadScene(1);
            journal.push_back("loader.frame");
        }
    };
    world.scene().find("First")->addComponent<Loader>();
    Ref<GameObject> old = world.scene().find("First");
    journal.clear();
    world.step(0.02f);
    EXPECT_EQ(world.sceneName(), "Second");
    EXPECT_EQ(world.sceneNumber(), 1);
    EXPECT_FALSE(old);
    // The loader's frame still ran after the request, and the old scene's object its frame too.
    EXPECT_EQ(countOf("First.frame"), 1u);
    EXPECT_EQ(countOf("loader.frame"), 1u);
    // The fill callback ran once for First and once for Second. Only the old scene had a Loader,
    // so no third load follows.
    EXPECT_EQ(loads, 2);
}

TEST_F(CoreTest, InstantiatedObjectsStartOnTheNextFrame) {
    load([&](Scene& s) { addProbe(s, "a"); });
    world.step(0.02f);
    journal.clear();
    // The copy comes from the source's make function. Its created hook runs inside this call,
    // before any step, while start and frame wait for the next one.
    GameObject* copy = world.instantiate(Prefab{"copy"}, {1, 2, 3});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), Vec3(1, 2, 3));
    EXPECT_EQ(countOf("copy.created"), 1u);
    world.step(0.02f);
    EXPECT_EQ(countOf("copy.start"), 1u);
    EXPECT_EQ(countOf("copy.frame"), 1u);
}

TEST_F(CoreTest, TransformsFollowTheirParents) {
    load([&](Scene& s) {
        GameObject* p = s.createObject("p");
        p->setLocalPosition({10, 0, 0});
        // Yaw 90 turns local +Z to world +X, so the child at local (0, 0, 1) lands at 10 + 1 = 11
        // on X and 0 on Z.
        p->setLocalRotation(Quat::fromEuler({0, 90, 0}));
        GameObject* c = s.createObject("c", p);
        c->setLocalPosition({0, 0, 1});
    });
    GameObject* c = world.scene().find("p/c");
    Vec3 w = c->position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    c->setPosition({10, 0, -2});
    // Yaw 90 turns local +X to world -Z, so world -Z of 2 is local +X of 2.
    EXPECT_NEAR(c->localPosition().x, 2, 1e-5) << "rotated back into the parent's frame";
    EXPECT_NEAR(c->localPosition().z, 0, 1e-5);
}

// The turn without trigonometry must be lookRotation's: a wrong sign in either half angle turns a
// bar away from the camera, above or behind it.
TEST(QuatTest, FacingTurnsAsLookRotationDoes) {
    const Vec3 cases[] = {{0, 0, 1},     {0, 0, -1},  {-0.0f, 0, -3}, {1, 0, 0},     {-1, 0, 0},
                          {3, 2, -5},    {-3, -2, 5}, {-4, 7, -1},    {0.2f, -9, 0.1f}, {0, 1, 0},
                          {0, -1, 0},    {1e-4f, 3, 0}, {-12, 0.5f, 30}, {5, -5, -5}};
    for (Vec3 d : cases) {
        const Quat a = Quat::facing(d), b = Quat::lookRotation(d);
        // Looking nearly straight up, asin's rounding loses a few 1e-5 of the ground part.
        for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
            const Vec3 u = a.rotate(axis), v = b.rotate(axis);
            EXPECT_NEAR(u.x, v.x, 1e-4) << d.x << ", " << d.y << ", " << d.z;
            EXPECT_NEAR(u.y, v.y, 1e-4) << d.x << ", " << d.y << ", " << d.z;
            EXPECT_NEAR(u.z, v.z, 1e-4) << d.x << ", " << d.y << ", " << d.z;
        }
        const Vec3 f = a.forward(), along = d.normalized();
        EXPECT_NEAR(f.dot(along), 1, 1e-5) << "forward along " << d.x << ", " << d.y << ", " << d.z;
    }
    const Quat none = Quat::facing({});
    EXPECT_EQ(none, Quat::identity()) << "no direction, no turn";
}

TEST(RandomTest, RangesAndDeterminism) {
    // The same seed must give the same sequence, so a and b agree at every draw, while c with
    // another seed must differ at least once.
    Random a(42), b(42), c(43);
    bool sawLow = false, differs = false;
    for (int i = 0; i < 10000; ++i) {
        int x = a.range(0, 9);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 9) << "the upper end is excluded";
        sawLow |= x == 0;
        int y = b.range(0, 9);
        ASSERT_EQ(x, y);
        differs |= c.range(0, 9) != x;
        float f = a.range(0.0f, 10.0f);
        // The result is not needed, but the draw keeps b in step with a. Without it the next pair
        // of whole numbers would no longer match.
        b.range(0.0f, 10.0f);
        ASSERT_GE(f, 0.0f);
        // For floats the upper end itself is allowed, unlike for whole numbers.
        ASSERT_LE(f, 10.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(differs);
    // An empty range gives its lower end.
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST(AppTest, OpensOnlyWebAddresses) {
    App app;
    EXPECT_TRUE(app.openUrl("https://example.org/game"));
    EXPECT_FALSE(app.openUrl("file:///etc/passwd"));
    // Beginning with https is not enough: an address with spaces and shell characters is refused
    // as well.
    EXPECT_FALSE(app.openUrl("https://x.org/; rm -rf ~"));
    EXPECT_FALSE(app.openUrl("javascript:alert(1)"));
    EXPECT_EQ(app.openedUrls.size(), 1u);
}

// The main menu's store buttons, pressed for 1,200 minutes of play, kept every address asked
// for: about 3 MB. Only the latest are kept.
TEST(AppTest, KeepsOnlyTheLatestAddressesAskedFor) {
    App app;
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(app.openUrl("https://example.org/page" + std::to_string(i)));
    EXPECT_EQ(app.openedUrls.size(), App::kKeptUrls);
    EXPECT_EQ(app.openedUrls.back(), "https://example.org/page9999");
    EXPECT_EQ(app.openedUrls.front(), "https://example.org/page" + std::to_string(10000 - App::kKeptUrls));
}

TEST(ProcessValuesTest, ResetRestoresStartingValues) {
    int counter = 0;
    bool flag = false;
    // A table of its own: the process-wide one would keep these names for every test after this.
    ProcessValues pv;
    pv.add("Test.counter", &counter, 0);
    pv.add("Test.flag", &flag, false);
    std::string err;
    ASSERT_TRUE(pv.set("Test.counter", 5, err));
    EXPECT_FALSE(pv.set("Test.flag", 3, err)) << "a number is not a bool";
    flag = true;
    pv.resetAll();
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(flag);
}

TEST_F(CoreTest, ARemovedBehaviourHearsItsEndAndRunsNoMoreHooks) {
    Probe* p = nullptr;
    Probe* fresh = nullptr;
    load([&](Scene& s) { p = addProbe(s, "a"); });
    world.step(0.02f);
    // Taken before the removal, because p may not be followed once the component is gone.
    GameObject* owner = &p->gameObject();
    Ref<Probe> ref(p);
    owner->removeComponent(p);
    // One made this frame and removed before it started never starts.
    fresh = owner->addComponent<Probe>();
    fresh->id = "fresh";
    owner->removeComponent(fresh);
    // Cleared after the removal calls, yet a.disabled is still counted below: the removal is only
    // requested here and is carried out during the next step.
    journal.clear();
    world.step(0.02f);
    EXPECT_EQ(countOf("a.disabled"), 1u);
    EXPECT_FALSE(ref);
    EXPECT_EQ(owner->getComponent<Probe>(), nullptr);
    journal.clear();
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_TRUE(journal.empty());
}

namespace {
struct LateComer : SceneSystem {
    explicit LateComer(Scene&) {}
    int order() const override { return -1; } // sorts in front of the one that made it
    void physicsStep(float) override { journal.push_back("latecomer.physics"); }
};
// Adds systems while the scene is going through its systems. Both new ones have a lower order than
// 5, so they sort in front of this one.
struct Maker : SceneSystem {
    Scene& scene;
    explicit Maker(Scene& s) : scene(s) {}
    int order() const override { return 5; }
    void physicsStep(float) override {
        // Many systems made mid-pass make the list grow under any loop that walks it directly.
        scene.system<LateComer>();
        scene.system<LateSystem>();
        journal.push_back("maker.physics");
    }
};
} // namespace

TEST_F(CoreTest, ASystemMadeDuringAPassRunsFromTheNextPass) {
    load([&](Scene& s) { s.system<Maker>(); });
    world.step(0.02f);
    // Inserting systems in front moves this one further back in the list, so a loop that simply
    // went on by index would reach it twice in one pass.
    EXPECT_EQ(countOf("maker.physics"), 1u);
    EXPECT_EQ(countOf("latecomer.physics"), 0u) << "made during the pass, it waits for the next";
    world.step(0.02f);
    EXPECT_EQ(countOf("maker.physics"), 2u);
    EXPECT_EQ(countOf("latecomer.physics"), 1u);
}

// Removing the same component twice in one frame removes it once; the second request must not
// read it after it is freed (the sanitizer build catches that read).
TEST_F(CoreTest, RemovingTwiceInOneFrameRemovesOnce) {
    Probe* p = nullptr;
    Probe* other = nullptr;
    load([&](Scene& s) {
        p = addProbe(s, "a");
        other = p->gameObject().addComponent<Probe>();
        other->id = "b";
        s.wake(&p->gameObject());
    });
    world.step(0.02f);
    GameObject* owner = &p->gameObject();
    // The repeated request stands between the two real ones, so handling it must neither free p
    // again nor lose the request for the other component.
    owner->removeComponent(p);
    owner->removeComponent(p);
    owner->removeComponent(other);
    journal.clear();
    world.step(0.02f);
    EXPECT_EQ(countOf("a.disabled"), 1u);
    EXPECT_EQ(countOf("b.disabled"), 1u);
    // The object outlives its components and simply ends up with none.
    EXPECT_TRUE(owner->components().empty());
    journal.clear();
    world.step(0.02f);
    EXPECT_TRUE(journal.empty());
}

namespace {
// Only a frame step of its own: the scene walks it in frame() and never in physicsStep().
struct FrameOnly : Behaviour {
    void frame() override { journal.push_back("frameonly.frame"); }
};
// Has a start hook but no repeated step, so its hook mask is 0; it must still be started.
struct NoSteps : Behaviour {
    void start() override { journal.push_back("nosteps.start"); }
};
} // namespace

TEST_F(CoreTest, HooksAreCalledOnlyWhereTheyExistInTheirOrder) {
    // Checked at compile time from the types alone. Only frame and physicsStep have a bit: Probe
    // overrides four other hooks too, and its mask still holds just these two.
    static_assert(Behaviour::hooksOf<FrameOnly>() == kFrameHook);
    static_assert(Behaviour::hooksOf<NoSteps>() == 0);
    static_assert(Behaviour::hooksOf<Probe>() == (kFrameHook | kPhysicsStepHook));
    load([&](Scene& s) {
        GameObject* o = s.createObject("o");
        o->addComponent<Probe>()->id = "first";
        o->addComponent<FrameOnly>();
        o->addComponent<NoSteps>();
        o->addComponent<Probe>()->id = "last";
        s.wake(o);
    });
    world.step(0.02f);
    // Frame steps keep the components' order with the empty ones left out.
    auto frames = std::vector<std::string>();
    // The probes' own start entries and the created and enabled ones are left out, so the list
    // below shows only the one start under test and the two kinds of step.
    for (const auto& e : journal)
        if (e.ends_with(".frame") || e.ends_with(".physics") || e == "nosteps.start") frames.push_back(e);
    EXPECT_EQ(frames, (std::vector<std::string>{"nosteps.start", "first.physics", "last.physics",
                                                "first.frame", "frameonly.frame", "last.frame"}));
}

// Unloading (or removing) thousands of objects costs their number: every list is swept once.
TEST_F(CoreTest, ManyRemovalsInOneFrameLeaveEveryOtherBehaviourRunning) {
    // The pointers at even places dangle after the step that carries out the removals, so from
    // then on the test goes by journal entries only.
    std::vector<Probe*> probes;
    load([&](Scene& s) {
        for (int i = 0; i < 200; ++i) {
            probes.push_back(addProbe(s, "p" + std::to_string(i)));
            s.wake(&probes.back()->gameObject());
        }
    });
    world.step(0.02f);
    // Takes every second behaviour, 0 to 198, so each removed one lies beside one that stays. That
    // leaves 100 of the 200.
    for (int i = 0; i < 200; i += 2)
        probes[size_t(i)]->gameObject().removeComponent(probes[size_t(i)]);
    world.step(0.02f);
    journal.clear();
    // A single frame, so each remaining probe adds exactly one frame entry. Physics entries may or
    // may not appear and are not counted.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(countOf("p1.frame"), 1u);
    EXPECT_EQ(countOf("p0.frame"), 0u);
    size_t frames = 0;
    for (const auto& e : journal)
        frames += e.ends_with(".frame");
    // A lower total would mean that the sweep dropped or skipped a neighbour of a removed
    // behaviour; a higher one, that a removed behaviour still ran or another ran twice.
    EXPECT_EQ(frames, 100u);
}
