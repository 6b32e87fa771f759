// Agents on a real Recast mesh: walking round walls, stopping, barriers, removal.
#include <gtest/gtest.h>

#include <functional>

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
