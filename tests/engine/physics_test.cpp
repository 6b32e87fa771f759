/*
 * These tests pin down how bodies collide, trigger events and move, at three levels. The first
 * checks `overlaps` on bare shape pairs, and the later ones lean on it as ground truth. The
 * trigger tests drive a `CollisionWorld` by changing bodies and then calling `step`, which
 * compares the current overlaps with those of the previous step and reports enter, stay or leave.
 * The query and slide tests read the same world without stepping it: `slideMove` returns the
 * displacement actually achieved, and the caller adds it to its own capsule unless it moved a body
 * by id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Shapes.h"

using namespace eng;

namespace {

using Kind = PairEvent::Kind;

// Expected events take the lower id as `a`. Ids grow in the order bodies are added, so the body
// added first goes first; swapping the arguments makes a comparison fail even when the right pair
// was found.
PairEvent enter(BodyId a, BodyId b) {
    return {Kind::Enter, a, b};
}
PairEvent stay(BodyId a, BodyId b) {
    return {Kind::Stay, a, b};
}
PairEvent leave(BodyId a, BodyId b) {
    return {Kind::Leave, a, b};
}

// Turns an event list into readable text such as "enter(1,2) stay(1,3) " for a failure message.
std::string describe(const std::vector<PairEvent>& events) {
    std::string s;
    for (const PairEvent& e : events) {
        s += e.kind == Kind::Enter ? "enter" : e.kind == Kind::Stay ? "stay" : "leave";
        s += "(" + std::to_string(e.a) + "," + std::to_string(e.b) + ") ";
    }
    return s;
}

// Runs one step into a fresh vector, so a test can compare the result in one expression. Each call
// advances the world: calling it twice turns an enter into a stay.
std::vector<PairEvent> step(CollisionWorld& world) {
    std::vector<PairEvent> out;
    world.step(out);
    return out;
}

Sphere ball(float x, float y, float z, float r) {
    return {{x, y, z}, r};
}
// `hx`, `hy` and `hz` are half extents, so a box at the origin with `hx` 1 spans x from -1 to 1.
// `yaw` is in degrees about the vertical axis.
Box box(float x, float y, float z, float hx, float hy, float hz, float yaw = 0) {
    return {{x, y, z}, {hx, hy, hz}, yaw};
}
// `h` is the full height with both caps included. With `r` 0.5 and `h` 2 the cap centres sit at y
// = -0.5 and 0.5 and the tip at y = 1. When `h` is less than twice `r`, the shape is just a sphere
// of radius `r`.
Capsule capsule(float x, float y, float z, float r, float h) {
    return {{x, y, z}, r, h};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Overlap tests

TEST(PhysicsOverlap, TableOfShapePairs) {
    // `overlap` is the expected answer for both argument orders, and `name` identifies the row
    // when it fails.
    struct Case {
        const char* name;
        Shape a, b;
        bool overlap;
    };
    // Touching counts as overlapping. The touching rows use values that floats hold exactly, such
    // as radii 1 and 2 at distance 3, so rounding cannot tip them. The near misses separate true
    // shapes from their bounding boxes: in the round cap row the cap centre is at (0, 0.5) and the
    // sphere at (0.8, 1.2), a distance of about 1.06 against radii summing to 1. A box turned by
    // 45 degrees reaches 1.41 along X, so it meets a sphere whose near side is at 1.3.
    const Case cases[] = {
        {"spheres touching", ball(0, 0, 0, 1), ball(3, 0, 0, 2), true},
        {"spheres apart", ball(0, 0, 0, 1), ball(3.01f, 0, 0, 2), false},
        {"spheres apart through height", ball(0, 0, 0, 1), ball(1.2f, 1.2f, 1.2f, 1), false},
        {"sphere touching box face", ball(2, 0, 0, 1), box(0, 0, 0, 1, 1, 1), true},
        {"sphere off box corner", ball(1.8f, 0, 1.8f, 1), box(0, 0, 0, 1, 1, 1), false},
        {"sphere touching box top", ball(0, 2, 0, 1), box(0, 0, 0, 1, 1, 1), true},
        {"sphere above box", ball(0, 2.5f, 0, 1), box(0, 0, 0, 1, 1, 1), false},
        {"turned box corner reaches sphere", ball(2.1f, 0, 0, 0.8f), box(0, 0, 0, 1, 1, 1, 45), true},
        {"turned box face misses sphere", ball(1.2f, 0, 1.2f, 0.3f), box(0, 0, 0, 1, 1, 1, 45), false},
        {"unturned box reaches that sphere", ball(1.2f, 0, 1.2f, 0.3f), box(0, 0, 0, 1, 1, 1), true},
        {"quarter turn swaps long axis (in)", ball(0, 0, 1.9f, 0.05f), box(0, 0, 0, 2, 1, 0.5f, 90), true},
        {"quarter turn swaps long axis (out)", ball(1.9f, 0, 0, 0.05f), box(0, 0, 0, 2, 1, 0.5f, 90), false},
        {"capsule side touching sphere", capsule(0, 0, 0, 0.5f, 2), ball(1, 0, 0, 0.5f), true},
        {"capsule top touching sphere", capsule(0, 0, 0, 0.5f, 2), ball(0, 1.5f, 0, 0.5f), true},
        {"capsule side apart from sphere", capsule(0, 0, 0, 0.5f, 2), ball(1.1f, 0, 0, 0.5f), false},
        {"capsule cap is round, not flat", capsule(0, 0, 0, 0.5f, 2), ball(0.8f, 1.2f, 0, 0.5f), false},
        {"short capsule is a sphere", capsule(0, 0, 0, 0.5f, 0.2f), ball(0, 1.05f, 0, 0.5f), false},
        {"capsules side by side touching", capsule(0, 0, 0, 0.5f, 2), capsule(1, 0, 0, 0.5f, 2), true},
        {"capsules stacked touching", capsule(0, 0, 0, 0.5f, 2), capsule(0, 2, 0, 0.5f, 2), true},
        {"capsules stacked apart", capsule(0, 0, 0, 0.5f, 2), capsule(0, 2.1f, 0, 0.5f, 2), false},
        {"capsule caps meet diagonally", capsule(0, 0, 0, 0.5f, 2), capsule(0.7f, 1.7f, 0, 0.5f, 2), true},
        {"capsule caps miss diagonally", capsule(0, 0, 0, 0.5f, 2), capsule(0.75f, 1.75f, 0, 0.5f, 2), false},
        {"capsule touching box side", capsule(1.5f, 0, 0, 0.5f, 2), box(0, 0, 0, 1, 1, 1), true},
        {"capsule standing on box", capsule(0, 2, 0, 0.5f, 2), box(0, 0, 0, 1, 1, 1), true},
        {"capsule above box", capsule(0, 2.05f, 0, 0.5f, 2), box(0, 0, 0, 1, 1, 1), false},
        {"capsule cap over box edge", capsule(1.3f, 1.8f, 0, 0.5f, 2), box(0, 0, 0, 1, 1, 1), true},
        {"capsule cap beside box edge", capsule(1.4f, 1.9f, 0, 0.5f, 2), box(0, 0, 0, 1, 1, 1), false},
        {"boxes touching faces", box(0, 0, 0, 1, 1, 1), box(2, 0, 0, 1, 1, 1), true},
        {"boxes apart", box(0, 0, 0, 1, 1, 1), box(2.01f, 0, 0, 1, 1, 1), false},
        {"boxes stacked touching", box(0, 0, 0, 1, 1, 1), box(0, 2, 0, 1, 1, 1), true},
        {"boxes stacked apart", box(0, 0, 0, 1, 1, 1), box(0, 2.01f, 0, 1, 1, 1), false},
        {"turned box corner in box", box(0, 0, 0, 1, 1, 1), box(2.3f, 0, 0, 1, 1, 1, 45), true},
        {"turned box faces box corner", box(0, 0, 0, 1, 1, 1), box(2.2f, 0, 2.2f, 1, 1, 1, 45), false},
        {"turned boxes crossed", box(0, 0, 0, 3, 1, 0.2f, 30), box(0, 0, 0, 3, 1, 0.2f, -60), true},
        {"long turned box reaches far box", box(0, 0, 0, 5, 1, 0.2f, -45), box(3.5f, 0, 3.5f, 0.3f, 1, 0.3f),
         true},
        {"long turned box misses far box", box(0, 0, 0, 5, 1, 0.2f, 45), box(3.5f, 0, 3.5f, 0.3f, 1, 0.3f),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.name;
        // Mixed shape pairs must give the same answer whichever shape comes first.
        EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

// The yaw must turn a box the same way Quat::fromEuler turns an object.
TEST(PhysicsOverlap, BoxYawMatchesObjectRotation) {
    const Vec3 half{2, 1, 0.5f};
    // No angle here is a multiple of 90. At those angles yaw and -yaw leave the box covering the
    // same area, and the mirrored check below could not tell the directions apart.
    for (float yaw : {30.0f, 75.0f, -120.0f, 200.0f}) {
        const Box b{{4, 0, -3}, half, yaw};
        // Two neighbouring corners are enough, since the box looks the same after a half turn.
        for (Vec3 corner : {Vec3{2, 0, 0.5f}, Vec3{-2, 0, 0.5f}}) {
            // The probes are spheres of radius 0, in effect points. Scaling the corner (2, 0, 0.5)
            // by 0.98 gives a point just inside the box and by 1.02 one just outside, so even a
            // small error in the angle shows up.
            const Vec3 near = Quat::fromEuler({0, yaw, 0}).rotate(corner * 0.98f);
            const Vec3 beyond = Quat::fromEuler({0, yaw, 0}).rotate(corner * 1.02f);
            // The same corner turned the opposite way lies outside the box. It would be inside if
            // the box applied its yaw with the wrong sign.
            const Vec3 mirrored = Quat::fromEuler({0, -yaw, 0}).rotate(corner * 0.98f);
            EXPECT_TRUE(overlaps(b, Sphere{b.center + near, 0})) << yaw;
            EXPECT_FALSE(overlaps(b, Sphere{b.center + beyond, 0})) << yaw;
            EXPECT_FALSE(overlaps(b, Sphere{b.center + mirrored, 0})) << yaw;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Trigger pass

TEST(PhysicsTriggers, EnterThenStayEachStepThenLeaveOnce) {
    CollisionWorld world;
    const BodyId zone = world.add({ball(0, 0, 0, 1), true});
    const BodyId walker = world.add({capsule(5, 0, 0, 0.5f, 2), false});

    EXPECT_TRUE(step(world).empty());
    // The radii sum to 1.5, so at x = 1.2 the two overlap, while at x = 5 they did not.
    world.setShape(walker, capsule(1.2f, 0, 0, 0.5f, 2));
    EXPECT_EQ(step(world), (std::vector{enter(zone, walker)}));
    EXPECT_EQ(step(world), (std::vector{stay(zone, walker)}));
    // Moving inside the zone must not restart the pair: a new shape that still overlaps gives a
    // stay, not a second enter.
    world.setShape(walker, capsule(0, 0, 0.5f, 0.5f, 2));
    EXPECT_EQ(step(world), (std::vector{stay(zone, walker)}));
    world.setShape(walker, capsule(0, 0, 3, 0.5f, 2));
    EXPECT_EQ(step(world), (std::vector{leave(zone, walker)}));
    EXPECT_TRUE(step(world).empty());
    world.setShape(walker, capsule(0, 0, 0, 0.5f, 2));
    EXPECT_EQ(step(world), (std::vector{enter(zone, walker)}));
}

TEST(PhysicsTriggers, OnlyPairsWithATriggerReport) {
    CollisionWorld world;
    const BodyId wallA = world.add({box(0, 0, 0, 1, 1, 1), false});
    const BodyId wallB = world.add({box(0.5f, 0, 0, 1, 1, 1), false});
    EXPECT_TRUE(step(world).empty()) << "two solids overlapping";

    const BodyId reach = world.add({capsule(0, 0, 0, 1, 2), true});
    const BodyId otherReach = world.add({ball(0.5f, 0, 0, 1), true});
    // Events are sorted by the first id, then the second. Two triggers report each other as well,
    // while the overlapping walls stay silent even with triggers around them.
    EXPECT_EQ(step(world), (std::vector{enter(wallA, reach), enter(wallA, otherReach), enter(wallB, reach),
                                        enter(wallB, otherReach), enter(reach, otherReach)}));
}

TEST(PhysicsTriggers, EventsNameEachPairOnceInIdOrder) {
    CollisionWorld world;
    std::vector<BodyId> soldiers;
    for (int i = 0; i < 4; ++i)
        soldiers.push_back(world.add({ball(float(i), 0, 0, 0.4f), false}));
    const BodyId reach = world.add({box(1.5f, 0, 0, 2, 1, 1), true});
    // A body added later with a smaller position sorts by id, not by place.
    const BodyId late = world.add({ball(-0.5f, 0, 0, 0.2f), false});
    const auto events = step(world);
    // Five pairs are four soldiers and `late`, each with `reach`. `late` also overlaps the first
    // soldier (distance 0.5, radii summing to 0.6), but both are solid, so that pair is not
    // reported.
    ASSERT_EQ(events.size(), 5u) << describe(events);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(events[i], enter(soldiers[i], reach));
    EXPECT_EQ(events[4], enter(reach, late));
}

TEST(PhysicsTriggers, RemovalEndsPairsSilentlyAndReAddingEntersAfresh) {
    CollisionWorld world;
    const BodyId zone = world.add({ball(0, 0, 0, 2), true});
    const BodyId enemy = world.add({ball(1, 0, 0, 0.5f), false});
    const BodyId bystander = world.add({ball(-1, 0, 0, 0.5f), false});
    // The first step only uses up the enter events, so that the next one reports stays.
    step(world);
    EXPECT_EQ(step(world), (std::vector{stay(zone, enemy), stay(zone, bystander)}));

    world.remove(enemy);
    EXPECT_FALSE(world.contains(enemy));
    EXPECT_EQ(step(world), (std::vector{stay(zone, bystander)})) << "no leave for the removed body";
    world.remove(enemy); // twice is harmless

    const BodyId again = world.add({ball(1, 0, 0, 0.5f), false});
    // A new body must not get the removed body's id straight away, or code still holding the old
    // id would act on the wrong body. The new id is also higher, which puts its event after the
    // bystander's.
    EXPECT_NE(again, enemy);
    EXPECT_EQ(step(world), (std::vector{stay(zone, bystander), enter(zone, again)}));

    world.remove(zone);
    EXPECT_TRUE(step(world).empty());
}

TEST(PhysicsTriggers, DisablingEndsPairsSilentlyAndEnablingEntersAfresh) {
    CollisionWorld world;
    const BodyId zone = world.add({ball(0, 0, 0, 2), true});
    const BodyId enemy = world.add({ball(1, 0, 0, 0.5f), false});
    step(world);

    world.setEnabled(enemy, false);
    EXPECT_TRUE(step(world).empty());
    // The position changes while disabled must still be stored, because the pair after enabling
    // depends on the latest shape.
    world.setShape(enemy, ball(10, 0, 0, 0.5f)); // moving while disabled reports nothing either
    EXPECT_TRUE(step(world).empty());
    world.setShape(enemy, ball(1, 0, 0, 0.5f));
    world.setEnabled(enemy, true);
    EXPECT_EQ(step(world), (std::vector{enter(zone, enemy)}));

    // Off and on again between two steps still ends the old pair: the next overlap is new.
    world.setEnabled(zone, false);
    world.setEnabled(zone, true);
    EXPECT_EQ(step(world), (std::vector{enter(zone, enemy)}));

    // A body added disabled takes part in nothing until enabled.
    const BodyId sleeper = world.add({ball(0, 0, 0, 0.5f), false, false});
    // The third value passed to `add` is the enabled flag. The sleeper sits in the middle of the
    // zone, so only that flag keeps it out of the events.
    EXPECT_EQ(step(world), (std::vector{stay(zone, enemy)}));
    world.setEnabled(sleeper, true);
    EXPECT_EQ(step(world), (std::vector{stay(zone, enemy), enter(zone, sleeper)}));
}

// The broadphase must find exactly the pairs that testing every pair finds, whatever the layout,
// and with layers exactly those that one side listens to.
TEST(PhysicsTriggers, BroadphaseAgreesWithAllPairs) {
    // `width` runs along X and `depth` along Z. The corridor squeezes the bodies together on Z and
    // the column on X, so many of them share the same range on one axis.
    struct Layout {
        const char* name;
        float width, depth;
        bool layered;
    };
    for (const Layout layout : {Layout{"open field", 60, 60, false}, Layout{"corridor", 200, 4, false},
                                Layout{"column", 3, 150, false}, Layout{"open field, layers", 60, 60, true},
                                Layout{"column, layers", 3, 150, true}}) {
        // A fixed seed inside the loop starts each layout from the same random stream, so a
        // failure can be repeated and does not depend on the layouts before it.
        std::mt19937 rng(1234);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto randomShape = [&]() -> Shape {
            const Vec3 c{uniform(0, layout.width), uniform(-1, 1), uniform(0, layout.depth)};
            // About one body in 60 is this large, so a set of 300 holds around five. They overlap
            // bodies far from their own centre.
            if (rng() % 60 == 0) // level-wide areas
                return Box{c, {uniform(30, 100), 2, uniform(20, 60)}, uniform(-180, 180)};
            switch (rng() % 4) {
            case 0:
                return Sphere{c, uniform(0.2f, 2)};
            case 1:
                return Capsule{c, uniform(0.2f, 1), uniform(0.5f, 3)};
            case 2:
                return Box{c, {uniform(0.1f, 3), uniform(0.2f, 2), uniform(0.1f, 3)}, uniform(-180, 180)};
            default:
                return Box{c, {uniform(5, 20), 1, uniform(0.1f, 0.5f)}, uniform(-180, 180)}; // long walls
            }
        };

        CollisionWorld world;
        std::vector<BodyId> ids;
        std::vector<Shape> shapes;
        std::vector<bool> trigger, enabled;
        std::vector<uint8_t> layer;
        std::vector<uint64_t> listens;
        // Deaf bodies, bodies listening to one or two of four layers, and bodies hearing all.
        const uint64_t masks[] = {0, 1, 2, 4 | 8, ~uint64_t(0)};
        for (int i = 0; i < 300; ++i) {
            shapes.push_back(randomShape());
            trigger.push_back(rng() % 3 != 0);
            enabled.push_back(true);
            // Without layers all bodies sit on layer 0 and listen to everything, which makes
            // `listened` true for every pair.
            layer.push_back(layout.layered ? uint8_t(rng() % 4) : 0);
            listens.push_back(layout.layered ? masks[rng() % 5] : ~uint64_t(0));
            ids.push_back(world.add({shapes.back(), trigger.back(), true, 0, layer.back(), listens.back()}));
        }
        // Bit n of a mask means listening to layer n, and one listening side is enough. A deaf
        // body on layer 3 still pairs with a body whose mask is 12, since 12 >> 3 & 1 is 1.
        auto listened = [&](size_t i, size_t j) {
            return (listens[i] >> layer[j] & 1) || (listens[j] >> layer[i] & 1);
        };

        // The overlapping pairs of the previous step. The list must stay sorted for the binary
        // searches below; it does because ids rise with the index and erasing keeps the order.
        std::vector<std::pair<BodyId, BodyId>> before;
        std::vector<PairEvent> events;
        size_t pairsSeen = 0;
        for (int s = 0; s < 25; ++s) {
            for (size_t i = 0; i < ids.size(); ++i) {
                if (rng() % 4 == 0) {
                    const Vec3 c = centerOf(shapes[i]) + Vec3{uniform(-1.5f, 1.5f), 0, uniform(-1.5f, 1.5f)};
                    shapes[i] = withCenter(shapes[i], c);
                    world.setShape(ids[i], shapes[i]);
                }
                if (rng() % 40 == 0) {
                    enabled[i] = !enabled[i];
                    world.setEnabled(ids[i], enabled[i]);
                    // Disabling ends pairs without a leave, so they are dropped from the history.
                    // If the body is enabled again in a later step and still overlaps, the model
                    // then expects an enter.
                    if (!enabled[i])
                        std::erase_if(before,
                                      [&](auto p) { return p.first == ids[i] || p.second == ids[i]; });
                }
            }
            // The reference answer: all 44,850 pairs of the 300 bodies are tested directly, with
            // no broadphase.
            std::vector<std::pair<BodyId, BodyId>> now;
            for (size_t i = 0; i < ids.size(); ++i)
                for (size_t j = i + 1; j < ids.size(); ++j)
                    if (enabled[i] && enabled[j] && (trigger[i] || trigger[j]) && listened(i, j) &&
                        overlaps(shapes[i], shapes[j]))
                        now.push_back({ids[i], ids[j]});
            std::vector<PairEvent> expected;
            std::vector<std::pair<BodyId, BodyId>> all = before;
            all.insert(all.end(), now.begin(), now.end());
            std::sort(all.begin(), all.end());
            // A pair that goes on is in both lists, so the duplicate must go or it would be
            // expected twice.
            all.erase(std::unique(all.begin(), all.end()), all.end());
            // A pair in both lists is a stay, one only in `now` an enter, and one only in `before`
            // a leave.
            for (auto p : all) {
                const bool was = std::binary_search(before.begin(), before.end(), p);
                const bool is = std::binary_search(now.begin(), now.end(), p);
                expected.push_back({is ? (was ? Kind::Stay : Kind::Enter) : Kind::Leave, p.first, p.second});
            }
            // `events` still holds the last step's result here, so `step` has to replace the
            // contents rather than append.
            world.step(events);
            ASSERT_EQ(events, expected) << layout.name << " step " << s;
            pairsSeen += now.size();
            before = now;
        }
        // Guards against a test that passes because almost nothing overlaps. Over 25 steps it asks
        // for more than 12 overlapping pairs per step on average.
        EXPECT_GT(pairsSeen, 300u) << layout.name << ": the layout should be crowded enough to matter";
    }
}

// A crowd on one layer that listens only to another: its members bunched on one spot are never
// paired, the one they listen to is, and changing what a body listens to ends or starts pairs.
TEST(PhysicsTriggers, LayersDecideWhichPairsAreTested) {
    CollisionWorld world;
    constexpr uint8_t kCrowd = 1, kHeroine = 2;
    // All are triggers and lie within 0.49 of one another with radius 1, so without layers they
    // would form 1,225 pairs among themselves.
    std::vector<BodyId> crowd;
    for (int i = 0; i < 50; ++i)
        crowd.push_back(world.add({ball(0.01f * float(i), 0, 0, 1), true, true, 0, kCrowd, 1u << kHeroine}));
    const BodyId heroine = world.add({ball(0, 0, 0, 1), true, true, 0, kHeroine, ~uint64_t(0)});
    std::vector<PairEvent> expected;
    for (BodyId c : crowd)
        expected.push_back(enter(c, heroine));
    EXPECT_EQ(step(world), expected) << "only the heroine's pairs";

    // Deaf on both sides: the pair ends silently, with no leave.
    world.setLayers(heroine, kHeroine, 0);
    world.setLayers(crowd[0], kCrowd, 0);
    auto events = step(world);
    // The other 49 members still listen to the heroine's layer, so their pairs survive although
    // she no longer listens to anything.
    EXPECT_EQ(events.size(), crowd.size() - 1);
    EXPECT_TRUE(
        std::none_of(events.begin(), events.end(), [](const PairEvent& e) { return e.kind == Kind::Leave; }));
    // Listening again: the overlap is new.
    world.setLayers(crowd[0], kCrowd, 1u << kHeroine);
    events = step(world);
    // The heroine is still deaf, so one listening side restarts the pair. It comes first because
    // `crowd[0]` has the lowest id.
    EXPECT_EQ(events.front(), enter(crowd[0], heroine));
}

// ---------------------------------------------------------------------------------------------
// Queries

TEST(PhysicsQuery, OverlapSphereListsEnabledBodiesOfBothKindsInIdOrder) {
    CollisionWorld world;
    // Two boxes tell whether the query respects yaw. Turned, this one spans x from -1 to 5 and
    // covers the origin; unturned it would start at 1.5, out of reach. `turnedAway` is the
    // reverse: it would be hit unturned, but its turned face is at z = -1.7.
    const BodyId wall = world.add({box(2, 0, 0, 0.5f, 2, 3, 90), false}); // long side now along X
    const BodyId zone = world.add({ball(-1.5f, 0, 0, 1), true});
    const BodyId off = world.add({ball(0, 0, 0, 1), false, false});
    const BodyId far = world.add({capsule(0, 0, 5, 0.5f, 2), false});
    const BodyId turnedAway = world.add({box(0, 0, -2.2f, 0.5f, 1, 3, 90)}); // long side now along X
    // The stale entry checks that the query clears the list before filling it.
    std::vector<BodyId> hits{99};
    world.overlapSphere({0, 0, 0}, 1, hits);
    EXPECT_EQ(hits, (std::vector{wall, zone}));
    (void)off;
    (void)far;
    (void)turnedAway;
}

// ---------------------------------------------------------------------------------------------
// Character motion

namespace {

constexpr float kTol = 0.005f; // a few skins

// Fails when the capsule overlaps (touching included) any enabled solid of the world.
void expectClear(const CollisionWorld& world, const Capsule& c, const std::string& where) {
    // The query lists every enabled body, so `c` must be a free capsule. If it were also a solid
    // body of this world, it would find itself and fail.
    std::vector<BodyId> hits;
    world.overlapShape(c, hits);
    for (BodyId id : hits)
        EXPECT_TRUE(world.isTrigger(id)) << where << ": inside solid " << id;
}

} // namespace

TEST(PhysicsSlide, MovesFreelyPastTriggersDisabledSolidsAndTheFloor) {
    CollisionWorld world;
    world.add({box(1, 0, 0, 0.3f, 2, 2), true});         // a trigger zone in the way
    world.add({box(2, 0, 0, 0.3f, 2, 2), false, false}); // an open barrier
    world.add({box(0, -2, 0, 20, 1, 20), false});        // floor top at y = -1
    world.add({ball(3, 3, 0, 0.5f), false});             // a lamp overhead
    const Capsule c = capsule(0, 0, 0, 0.5f, 2);         // feet at y = -1, head at 1
    // The upward 7 must be dropped: slides are horizontal. The feet exactly touch the floor top,
    // which counts as an overlap elsewhere but must not block or shift the move. With nothing in
    // the way the result is exact, hence the plain equality.
    const Vec3 moved = world.slideMove(c, {4, 7, 0.5f});
    EXPECT_EQ(moved, (Vec3{4, 0, 0.5f}));
}

TEST(PhysicsSlide, SlidingAlongAWallKeepsTheTangentialMotion) {
    for (float yaw : {0.0f, 30.0f, -70.0f}) {
        CollisionWorld world;
        // The wall's face lies 1 m from the origin along its own +X.
        const BodyId wall =
            world.add({Box{Quat::fromEuler({0, yaw, 0}).rotate({1.2f, 0, 0}), {0.2f, 2, 50}, yaw}});
        const Vec3 normal = Quat::fromEuler({0, yaw, 0}).rotate({-1, 0, 0});
        const Vec3 along = Quat::fromEuler({0, yaw, 0}).rotate({0, 0, 1});
        Capsule c = capsule(0, 0, 0, 0.5f, 2);
        // `normal` points from the wall back to the walker, so subtracting it pushes into the
        // wall.
        const Vec3 push = along * 0.2f - normal * 0.3f; // into the wall and along it
        for (int i = 0; i < 40; ++i) {
            const Vec3 moved = world.slideMove(c, push);
            c.center += moved;
            expectClear(world, c, "yaw " + std::to_string(yaw) + " step " + std::to_string(i));
            // The capsule starts 0.5 short of contact and closes 0.3 per step, so it arrives
            // during the second step. From the third on, only the motion along the wall should
            // remain.
            if (i >= 2) {
                EXPECT_NEAR(moved.dot(along), 0.2f, kTol) << yaw << " step " << i;
                EXPECT_NEAR(moved.dot(normal), 0, kTol) << yaw << " step " << i;
            }
        }
        // The face is at distance 1 and the radius is 0.5, so the centre may advance 0.5 at most.
        // An advance of 0.499 leaves a gap of 0.001. The gap must stay above zero because touching
        // counts as being inside.
        const float gap = 0.5f - (-c.center.dot(normal)); // capsule surface to wall face
        EXPECT_GT(gap, 0) << yaw;
        EXPECT_LT(gap, kTol) << yaw << ": it should rest against the wall";
        (void)wall;
    }
}

TEST(PhysicsSlide, ALongMoveDoesNotTunnelThroughAThinWall) {
    CollisionWorld world;
    world.add({box(3, 0, 0, 0.05f, 2, 5)});
    Capsule c = capsule(0, 0, 0, 0.3f, 1.8f);
    // The end point at x = 10 is clear of the wall, so checking only the destination would let the
    // capsule through. It must stop at the wall's near face less its radius: 3 - 0.05 - 0.3 =
    // 2.65.
    const Vec3 moved = world.slideMove(c, {10, 0, 0});
    EXPECT_NEAR(moved.x, 2.65f, kTol);
    EXPECT_NEAR(moved.z, 0, kTol);
}

TEST(PhysicsSlide, MovingIntoACornerStops) {
    struct Corner {
        const char* name;
        Box first, second;
        Vec3 push;
    };
    // In the square corner both faces are at 1.5, leaving the centre room up to 1.0 on each axis.
    // The wedge's walls close in towards +Z, so sliding along one leads into the other.
    const Corner corners[] = {
        {"square corner", box(2, 0, 0, 0.5f, 2, 4), box(0, 0, 2, 4, 2, 0.5f), {0.3f, 0, 0.3f}},
        {"corner pushed off-diagonal", box(2, 0, 0, 0.5f, 2, 4), box(0, 0, 2, 4, 2, 0.5f), {0.1f, 0, 0.35f}},
        {"sharp wedge", box(1.5f, 0, 2, 0.3f, 2, 3, -20), box(-1.5f, 0, 2, 0.3f, 2, 3, 20), {0, 0, 0.3f}},
    };
    for (const Corner& k : corners) {
        CollisionWorld world;
        world.add({k.first});
        world.add({k.second});
        Capsule c = capsule(0, 0, 0, 0.5f, 2);
        Vec3 last;
        for (int i = 0; i < 60; ++i) {
            last = world.slideMove(c, k.push);
            c.center += last;
            expectClear(world, c, std::string(k.name) + " step " + std::to_string(i));
        }
        // Sixty pushes are far more than needed to arrive, so any motion left would be jitter
        // between the two walls.
        EXPECT_LT(last.length(), 1e-3f) << k.name << ": still moving";
    }
}

TEST(PhysicsSlide, RoundsAPillar) {
    CollisionWorld world;
    world.add({capsule(0, 0, 3, 0.4f, 3)});
    world.add({ball(0.3f, 0, 6, 0.5f)});
    // Starting 0.2 off the pillar's axis gives the contact a sideways slope to slide along. Dead
    // centre, the push would point straight into the pillar.
    Capsule c = capsule(0.2f, 0, 0, 0.5f, 2);
    for (int i = 0; i < 60; ++i) {
        c.center += world.slideMove(c, {0, 0, 0.25f});
        expectClear(world, c, "step " + std::to_string(i));
    }
    // Unhindered, 60 steps of 0.25 would cover 15, so up to a third may be lost while sliding
    // round.
    EXPECT_GT(c.center.z, 10) << "it should get past both";
}

TEST(PhysicsSlide, StartingInsideASolidPushesOut) {
    CollisionWorld world;
    world.add({box(0.3f, 0, 0, 1, 2, 1, 15)}); // a barrier that closed on the heroine
    const Capsule c = capsule(0, 0, 0, 0.5f, 2);
    Capsule after = c;
    // Even a zero move must resolve an overlap that already exists.
    after.center += world.slideMove(c, {});
    expectClear(world, after, "after");
    // The nearest way out is about 1.2 long, through the face on the -X side. The limit allows
    // some slack but rejects a push that throws the capsule far away.
    EXPECT_LT(Vec3::distance(after.center, c.center), 2.0f);
}

TEST(PhysicsSlide, BodyMoveIgnoresItselfAndUpdatesItsShape) {
    CollisionWorld world;
    const BodyId heroine = world.add({capsule(0, 0, 0, 0.5f, 2)});
    world.add({box(2, 0, 0, 0.5f, 2, 5)});
    // Moving by id also stores the new position in the world. The heroine's own solid capsule
    // overlaps the start, so it must be skipped; then she stops at 1.5 - 0.5 = 1.0.
    const Vec3 moved = world.slideMove(heroine, {3, 0, 0});
    EXPECT_NEAR(moved.x, 1.0f, kTol);
    const auto* now = std::get_if<Capsule>(world.shape(heroine));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->center, moved);
    // An unknown id gives a zero move.
    EXPECT_EQ(world.slideMove(BodyId{12345}, {1, 0, 0}), Vec3{});
}

// Random walks through a crowded yard: whatever the move, the capsule never ends in a solid.
TEST(PhysicsSlide, RandomWalkNeverEndsInsideASolid) {
    std::mt19937 rng(77);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    CollisionWorld world;
    for (int i = 0; i < 120; ++i) {
        const Vec3 c{uniform(-15, 15), uniform(-1, 1), uniform(-15, 15)};
        switch (i % 3) {
        case 0:
            world.add({Box{c, {uniform(0.1f, 2), 1, uniform(0.1f, 2)}, uniform(-180, 180)}});
            break;
        case 1:
            world.add({Capsule{c, uniform(0.2f, 1), uniform(1, 3)}});
            break;
        default:
            world.add({Sphere{c, uniform(0.3f, 1.2f)}});
            break;
        }
    }
    for (int walker = 0; walker < 10; ++walker) {
        Capsule c = capsule(0, 0, 0, 0.4f, 1.8f);
        // The dummy entry only gets the loop started. Positions are then drawn until one touches
        // nothing, since the walk must begin in the clear for its result to mean anything.
        std::vector<BodyId> hits{0};
        while (!hits.empty()) {
            c.center = {uniform(-12, 12), 0, uniform(-12, 12)};
            world.overlapShape(c, hits);
        }
        Vec3 heading{uniform(-1, 1), 0, uniform(-1, 1)};
        for (int i = 0; i < 300; ++i) {
            // A heading is kept for 20 steps, long enough to press into obstacles and slide along
            // them. Steps of up to 0.8 are longer than the thinnest boxes, which are 0.2 across,
            // so tunnelling is exercised too.
            if (i % 20 == 0)
                heading = Vec3{uniform(-1, 1), 0, uniform(-1, 1)}.normalized() * uniform(0.05f, 0.8f);
            c.center += world.slideMove(c, heading);
            expectClear(world, c, "walker " + std::to_string(walker) + " step " + std::to_string(i));
            // `expectClear` records a failure without stopping the caller. Once the capsule is
            // inside a solid, the remaining steps would mostly repeat the same report.
            if (HasFailure()) return;
        }
    }
}
