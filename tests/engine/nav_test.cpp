// Agents on a real Recast mesh: walking round walls, stopping, barriers, removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

using testkit::FnSource;

// A 20 x 20 floor split by a wall along x = 0 from z = -10 to z = 6: the way round is at z > 6.
struct NavTest : ::testing::Test {
    World world;
    FnSource source;
    GameObject* agentObj = nullptr;
    GameObject* barrier = nullptr;

    void SetUp() override {
        world.setSceneSource(&source);
        world.setBuildOrder({"Nav"});
    }
    void load(bool withBarrier) {
        source.fill = [&, withBarrier](Scene& s) {
            s.createObject("Floor")->addComponent<Ground>()->size = {20, 0, 20};
            GameObject* wall = s.createObject("Wall");
            wall->setLocalPosition({0, 1, -2});
            wall->addComponent<BoxCollider>()->size = {1, 2, 16};
            if (withBarrier) {
                // Closes the gap between the wall's end and the floor's edge.
                barrier = s.createObject("Barrier");
                barrier->setLocalPosition({0, 0, 8});
                barrier->addComponent<NavObstacle>()->size = {1, 2, 4};
            }
            agentObj = s.createObject("Soldier");
            agentObj->setLocalPosition({-5, 0, 0});
            agentObj->addComponent<NavAgent>()->speed = 4;
        };
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("Nav", err)) << err;
        world.step(0.02f);
    }
    NavAgent& agent() { return *agentObj->getComponent<NavAgent>(); }
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 50); ++i)
            world.step(0.02f);
    }
    static float distXZ(Vec3 a, Vec3 b) {
        Vec3 d = a - b;
        d.y = 0;
        return d.length();
    }
};

} // namespace

TEST_F(NavTest, AgentWalksRoundAWallToItsDestination) {
    load(false);
    NavWorld& nav = world.scene().system<NavSystem>().nav();
    ASSERT_TRUE(nav.ready());
    // The straight line is blocked: the path bends round the wall's end.
    float straight = distXZ({-5, 0, 0}, {5, 0, 0});
    EXPECT_GT(nav.pathLength({-5, 0, 0}, {5, 0, 0}), straight + 4);
    ASSERT_TRUE(agent().setDestination({5, 0, 0}));
    float maxX = -100;
    for (int i = 0; i < 50 * 12; ++i) {
        world.step(0.02f);
        Vec3 p = agentObj->position();
        // Never through the wall: crossing x = 0 happens only past its end.
        if (std::fabs(p.x) < 0.5f) {
            EXPECT_GT(p.z, 6.0f) << "at frame " << i;
        }
        maxX = std::max(maxX, p.x);
    }
    EXPECT_LT(distXZ(agentObj->position(), {5, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(agent().remainingDistance(), 0.0f);
    EXPECT_GT(maxX, 4.0f);
}

TEST_F(NavTest, StoppingHoldsTheAgentAndResumingWalksOn) {
    load(false);
    agent().setDestination({-5, 0, 8});
    run(0.5f);
    agent().stop();
    run(0.3f); // slows to a halt
    Vec3 held = agentObj->position();
    run(1.0f);
    EXPECT_LT(distXZ(agentObj->position(), held), 0.05f);
    EXPECT_GT(agent().remainingDistance(), 1.0f);
    agent().resume();
    run(4.0f);
    EXPECT_LT(distXZ(agentObj->position(), {-5, 0, 8}), 0.5f);
}

// A chaser asks every frame for a point that creeps a little (its path's end slides after it):
// it ends where the point came to rest.
TEST_F(NavTest, AChaserOfACreepingPointEndsWhereThePointStops) {
    for (float step : {0.01f, 0.04f}) {
        SCOPED_TRACE(step);
        load(false);
        agent().stoppingDistance = 0.05f;
        Vec3 target{-5, 0, 8};
        for (int i = 0; i < 50 * 6; ++i) {
            if (i < 100) target.x += step;
            agent().setDestination(target);
            world.step(0.02f);
        }
        EXPECT_LT(distXZ(agentObj->position(), target), 0.1f);
        EXPECT_FLOAT_EQ(agent().remainingDistance(), 0.0f);
    }
}

TEST_F(NavTest, AnActiveBarrierBlocksTheWayAndDeactivatingItOpensIt) {
    load(true);
    NavWorld& nav = world.scene().system<NavSystem>().nav();
    EXPECT_LT(nav.pathLength({-5, 0, 0}, {5, 0, 0}), 0) << "no way past an active barrier";
    agent().setDestination({5, 0, 0});
    run(8.0f);
    EXPECT_LT(agentObj->position().x, -0.5f) << "the agent stays on its side";

    barrier->setActive(false);
    EXPECT_GT(nav.pathLength({-5, 0, 0}, {5, 0, 0}), 0);
    agent().setDestination({5, 0, 0});
    run(10.0f);
    EXPECT_LT(distXZ(agentObj->position(), {5, 0, 0}), 0.5f);

    barrier->setActive(true);
    EXPECT_LT(nav.pathLength({5, 0, 0}, {-5, 0, 0}), 0) << "reactivating closes it again";
}

TEST_F(NavTest, ARemovedOrDisabledAgentStopsSteering) {
    load(false);
    agent().setDestination({-5, 0, 8});
    run(0.5f);
    agent().setEnabled(false);
    Vec3 held = agentObj->position();
    run(1.0f);
    EXPECT_EQ(agentObj->position().x, held.x);
    EXPECT_EQ(agentObj->position().z, held.z);
    EXPECT_FALSE(agent().setDestination({5, 0, 0}));

    // Enabled again it joins the crowd where it stands.
    agent().setEnabled(true);
    EXPECT_TRUE(agent().setDestination({-5, 0, 8}));
    run(4.0f);
    EXPECT_LT(distXZ(agentObj->position(), {-5, 0, 8}), 0.5f);

    agentObj->removeComponent(&agent());
    world.step(0.02f);
    held = agentObj->position();
    run(1.0f);
    EXPECT_EQ(agentObj->position().z, held.z);
    EXPECT_EQ(world.scene().system<NavSystem>().nav().agentCount(), 0);
}

TEST_F(NavTest, MovingTheObjectByHandWarpsTheAgentAndSpeedChangesApply) {
    load(false);
    agentObj->setPosition({-5, 0, -8});
    world.step(0.02f);
    EXPECT_LT(distXZ(agentObj->position(), {-5, 0, -8}), 0.1f);
    agent().setSpeed(1.0f);
    agent().setDestination({-5, 0, 8});
    run(3.0f);
    // At 1 unit a second it cannot have gone much further than 3.
    EXPECT_LT(distXZ(agentObj->position(), {-5, 0, -8}), 3.2f);
    EXPECT_GT(distXZ(agentObj->position(), {-5, 0, -8}), 2.0f);
    // It turned to face where it walks (+z).
    EXPECT_GT(agentObj->forward().z, 0.9f);
}

TEST_F(NavTest, ADestinationOffTheMeshIsRefused) {
    load(false);
    EXPECT_FALSE(agent().setDestination({100, 0, 100}));
    EXPECT_FALSE(agent().hasDestination() && agent().remainingDistance() > 0);
}

// A crowd all sent to one point stands round it instead of piling into it: no two agents end
// closer than 0.8 of their radii sum, none is pushed through the wall, and a point that slides
// along keeps being followed (the path's end moves with it).
TEST_F(NavTest, ACrowdChasingOnePointKeepsItsSpacing) {
    std::vector<GameObject*> crowd;
    source.fill = [&](Scene& s) {
        s.createObject("Floor")->addComponent<Ground>()->size = {20, 0, 20};
        GameObject* wall = s.createObject("Wall");
        wall->setLocalPosition({0, 1, -2});
        wall->addComponent<BoxCollider>()->size = {1, 2, 16};
        for (int i = 0; i < 60; ++i) {
            GameObject* o = s.createObject("S" + std::to_string(i));
            o->setLocalPosition({-8.0f + float(i % 8), 0, -8.0f + float(i / 8)});
            o->addComponent<NavAgent>()->speed = 4;
            crowd.push_back(o);
        }
    };
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("Nav", err)) << err;
    world.step(0.02f);
    Vec3 target{-4, 0, 4};
    for (int i = 0; i < 400; ++i) {
        target.x = -4 + 0.005f * float(i); // slides 2 m over the run
        for (GameObject* o : crowd)
            o->getComponent<NavAgent>()->setDestination(target);
        world.step(0.02f);
    }
    float closest = 1e9f, nearestToTarget = 1e9f;
    for (size_t i = 0; i < crowd.size(); ++i) {
        const Vec3 p = crowd[i]->position();
        EXPECT_LT(p.x, -0.4f) << crowd[i]->name() << " is through the wall";
        nearestToTarget = std::min(nearestToTarget, distXZ(p, target));
        for (size_t j = i + 1; j < crowd.size(); ++j)
            closest = std::min(closest, distXZ(p, crowd[j]->position()) / 0.8f);
    }
    EXPECT_GE(closest, 0.8f);
    EXPECT_LT(nearestToTarget, 1.0f) << "the crowd followed the sliding point";
}

// A crowd too large to steer every agent each frame (those far from their point and walking
// freely coast between the crowd's steps) still brings every agent round the wall to the point in
// time and keeps its spacing; newcomers added mid-chase, more than the crowd has room for, take
// free places (none the place of an agent only sitting out) and nobody already there jumps.
TEST_F(NavTest, ADenseCrowdFarFromItsPointGetsThereApartAndTakesNewcomers) {
    std::vector<GameObject*> crowd;
    source.fill = [&](Scene& s) {
        s.createObject("Floor")->addComponent<Ground>()->size = {60, 0, 60};
        GameObject* wall = s.createObject("Wall");
        wall->setLocalPosition({0, 1, -6});
        wall->addComponent<BoxCollider>()->size = {1, 2, 48};
        for (int i = 0; i < 320; ++i) {
            GameObject* o = s.createObject("S" + std::to_string(i));
            o->setLocalPosition({-26.0f + 1.2f * float(i % 16), 0, -26.0f + 1.2f * float(i / 16)});
            o->addComponent<NavAgent>()->speed = 4;
            crowd.push_back(o);
        }
    };
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("Nav", err)) << err;
    world.step(0.02f);
    const Vec3 target{20, 0, 0};
    std::vector<Vec3> before;
    std::vector<GameObject*> newcomers;
    for (int step = 0; step < 3000; ++step) {
        for (GameObject* o : crowd)
            o->getComponent<NavAgent>()->setDestination(target);
        if (step == 100) {
            for (GameObject* o : crowd)
                before.push_back(o->position());
            for (int k = 0; k < 100; ++k) {
                GameObject* o = world.scene().createObject("N" + std::to_string(k));
                o->setLocalPosition({-28.0f + 1.1f * float(k % 50), 0, 26.0f + 1.1f * float(k / 50)});
                o->addComponent<NavAgent>()->speed = 4;
                world.scene().wake(o);
                newcomers.push_back(o);
            }
        }
        for (GameObject* o : newcomers)
            o->getComponent<NavAgent>()->setDestination(target);
        world.step(0.02f);
        if (step == 100) {
            for (size_t k = 0; k < crowd.size(); ++k)
                ASSERT_LT(distXZ(crowd[k]->position(), before[k]), 0.5f) << crowd[k]->name() << " jumped";
        }
    }
    crowd.insert(crowd.end(), newcomers.begin(), newcomers.end());
    float closest = 1e9f, farthest = 0;
    for (size_t i = 0; i < crowd.size(); ++i) {
        const Vec3 p = crowd[i]->position();
        EXPECT_FALSE(std::fabs(p.x) < 0.4f && p.z < 18) << crowd[i]->name() << " is in the wall";
        farthest = std::max(farthest, distXZ(p, target));
        for (size_t j = i + 1; j < crowd.size(); ++j)
            closest = std::min(closest, distXZ(p, crowd[j]->position()) / 0.8f);
    }
    EXPECT_GE(closest, 0.8f);
    // Round a point the crowd stands about 12 m deep; agents that sat out without coasting
    // would still be on the far side.
    EXPECT_LT(farthest, 14.0f) << "every agent came round the wall to the point";
}

// However many stand within its reach, an agent heeds the six nearest it.
TEST(NavNeighbours, AnAgentHeedsItsNearestSixHoweverManyStandWithinReach) {
    NavWorld nav;
    NavBuildInput in;
    in.ground.push_back({{0, 0, 0}, {20, 0, 20}, 0});
    ASSERT_TRUE(nav.build(in));
    const int centre = nav.addAgent({0, 0, 0}, {});
    std::vector<int> inner;
    auto around = [&](int count, float radius, std::vector<int>* ids) {
        for (int k = 0; k < count; ++k) {
            const float a = 6.2831853f * float(k) / float(count) + radius;
            const int id = nav.addAgent({radius * std::cos(a), 0, radius * std::sin(a)}, {});
            if (ids) ids->push_back(id);
        }
    };
    around(6, 0.9f, &inner);
    for (float r : {2.0f, 2.25f, 2.5f, 2.75f, 3.0f})
        around(18, r, nullptr); // 90 more, all within the query's reach of eight radii
    for (int id = 0; id <= centre + 96; ++id)
        nav.setTarget(id, {8, 0, 8});
    nav.update(0.02f);
    std::vector<int> heeded = nav.neighbours(centre);
    std::sort(heeded.begin(), heeded.end());
    EXPECT_EQ(heeded, inner);
}

// Sizes and places that would break the mesh build are refused with the object, left out of the
// build with an error line, and never crash it.
TEST_F(NavTest, BadSizesAndPlacesAreRefusedBeforeTheMeshBuild) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Scene&)> add;
        const char* says; // empty: nothing to name, only the build must survive
    };
    const Case cases[] = {
        {"ground of size 0",
         [](Scene& s) {
             s.createObject("Bad")->addComponent<Ground>()->size = {0, 0, 20};
         },
         "Ground: size"},
        {"ground of size 1e308 (infinite as a float)",
         [&](Scene& s) {
             s.createObject("Bad")->addComponent<Ground>()->size = {inf, 0, 20};
         },
         "Ground: size"},
        {"ground of negative size",
         [](Scene& s) {
             s.createObject("Bad")->addComponent<Ground>()->size = {-4, 0, 20};
         },
         "Ground: size"},
        {"ground larger than the bound",
         [](Scene& s) {
             s.createObject("Bad")->addComponent<Ground>()->size = {5000, 0, 5000};
         },
         "Ground: size"},
        {"ground not a number",
         [&](Scene& s) {
             s.createObject("Bad")->addComponent<Ground>()->size = {nan, 0, 20};
         },
         "Ground: size"},
        {"ground far away",
         [](Scene& s) {
             GameObject* o = s.createObject("Bad");
             o->setLocalPosition({1e30f, 0, 0});
             o->addComponent<Ground>()->size = {10, 0, 10};
         },
         "Ground: position"},
        {"barrier of size 0",
         [](Scene& s) {
             s.createObject("Bad")->addComponent<NavObstacle>()->size = {0, 2, 1};
         },
         "NavObstacle: size"},
        {"barrier scaled to infinity",
         [&](Scene& s) {
             GameObject* o = s.createObject("Bad");
             o->setLocalScale({inf, 1, 1});
             o->addComponent<NavObstacle>();
         },
         "NavObstacle: size"},
        {"wall of infinite size",
         [&](Scene& s) {
             s.createObject("Bad")->addComponent<BoxCollider>()->size = {inf, 2, 1};
         },
         "BoxCollider: size"},
        {"grounds each fine but too far apart for one grid",
         [](Scene& s) {
             for (float x : {-900.0f, 900.0f}) {
                 GameObject* o = s.createObject("Far");
                 o->setLocalPosition({x, 0, x});
                 o->addComponent<Ground>()->size = {10, 0, 10};
             }
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.fill = [&](Scene& s) {
            s.createObject("Floor")->addComponent<Ground>()->size = {20, 0, 20};
            c.add(s);
            agentObj = s.createObject("Soldier");
            agentObj->setLocalPosition({-5, 0, 0});
            agentObj->addComponent<NavAgent>();
        };
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("Nav", err)) << err;
        auto problems = NavSystem::inputProblems(world.scene());
        if (*c.says) {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find("object 'Bad'"), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
        } else {
            EXPECT_TRUE(problems.empty());
        }
        const size_t errorsBefore = world.log().errorCount();
        agent().setDestination({5, 0, 5});
        run(0.2f);
        if (*c.says) {
            EXPECT_GT(world.log().errorCount(), errorsBefore) << "the build says what it left out";
        }
    }
}
