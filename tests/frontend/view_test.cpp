// What the 3D view makes of a scene: poses by animation state, the camera, barriers that come and
// go, bars over characters, pickups, sounds from clip names, and never a change to the game.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cmath>

#include "app/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/content/StateDump.h"
#include "engine/core/ProcessValues.h"
#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Effects.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/ui/Button.h"
#include "frontend/picture/EventLog.h"
#include "frontend/picture/Feedback.h"
#include "frontend/sound/Synth.h"
#include "frontend/view/LevelThumbnails.h"
#include "frontend/view/Mat4.h"
#include "frontend/view/Pose.h"
#include "frontend/view/SceneView.h"
#include "frontend/view/Scenery.h"

using fe::PoseKind;

namespace {

// The variant is compared for the Attack family alone; the 1 in other rows is filler. A lower-case
// name, an empty one and an unknown one are included because each must still give a usable pose.
TEST(Pose, StateNamesFallIntoTheirFamilies) {
    struct Case {
        const char* state;
        PoseKind kind;
        int variant;
    } cases[] = {{"Idle", PoseKind::Idle, 1},         {"Walk", PoseKind::Walk, 1},
                 {"Jog", PoseKind::Jog, 1},           {"jog", PoseKind::Jog, 1},
                 {"Attack1", PoseKind::Attack, 1},    {"Attack4", PoseKind::Attack, 4},
                 {"HairAttack", PoseKind::Attack, 3}, {"PowerAttack1", PoseKind::PowerAttack, 1},
                 {"Block", PoseKind::Block, 1},       {"TakeHit", PoseKind::Hit, 1},
                 {"Death", PoseKind::Death, 1},       {"", PoseKind::Idle, 1},
                 {"SomethingNew", PoseKind::Idle, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(fe::poseKindOf(c.state), c.kind) << c.state;
        if (c.kind == PoseKind::Attack) {
            EXPECT_EQ(fe::attackVariantOf(c.state), c.variant) << c.state;
        }
    }
}

/// The lowest and highest points of a figure's parts' centres, and its sword tip.
struct Extent {
    // The starting values lie beyond any real height, so the first part replaces both.
    float low = 1e9f, high = -1e9f;
    eng::Vec3 tip;
};
Extent extentOf(const char* state, float t) {
    fe::Body f = fe::buildBody(fe::Mat4{}, fe::poseFor(state, t), {1, 1, 1, 1}, 1.8f);
    Extent e;
    for (auto& p : f.parts) {
        float y = p.model.transformPoint({0, 0, 0}).y;
        e.low = std::min(e.low, y), e.high = std::max(e.high, y);
    }
    e.tip = f.swordTip;
    return e;
}

TEST(Pose, ANewStatesPoseGrowsOutOfTheOldOne) {
    const fe::FigurePose idle = fe::poseFor("Idle", 0.2f), strike = fe::poseFor("Attack1", 0.5f);
    // If the two arms stood at the same angle, the checks of the start, the middle and the end
    // could not tell one pose from the other.
    ASSERT_NE(idle.rightArm, strike.rightArm);
    fe::FigurePose start = fe::blendPoses(idle, strike, 0), half = fe::blendPoses(idle, strike, 0.5f),
                   end = fe::blendPoses(idle, strike, 1);
    EXPECT_FLOAT_EQ(start.rightArm, idle.rightArm);
    EXPECT_EQ(start.kind, fe::PoseKind::Idle);
    EXPECT_FLOAT_EQ(end.rightArm, strike.rightArm);
    EXPECT_FLOAT_EQ(end.sword, strike.sword);
    EXPECT_EQ(end.kind, fe::PoseKind::Attack);
    // Halfway is the plain average of the two angles, so the blend is linear.
    EXPECT_FLOAT_EQ(half.rightArm, (idle.rightArm + strike.rightArm) / 2);
    // A factor of 7 is held at 1. Without that the arm would swing on past the new pose.
    EXPECT_FLOAT_EQ(fe::blendPoses(idle, strike, 7).rightArm, strike.rightArm) << "past the end it holds";
}

TEST(Pose, FiguresReadAsTheirState) {
    Extent standing = extentOf("Idle", 0.3f);
    EXPECT_GT(standing.high, 1.5f) << "the head is up";
    Extent dead = extentOf("Death", 1.0f);
    EXPECT_LT(dead.high, 0.4f) << "a finished death lies on the ground";
    EXPECT_GT(extentOf("Death", 0.05f).high, 1.4f) << "a death begins standing";

    // A strike carries the sword through: its tip travels far between wind-up and follow-through.
    for (const char* attack : {"Attack1", "Attack2", "Attack3", "Attack4", "PowerAttack"}) {
        // The two moments lie on either side of the blow, and the tip has to move more than half a
        // unit between them.
        eng::Vec3 windUp = extentOf(attack, 0.3f).tip, through = extentOf(attack, 0.55f).tip;
        EXPECT_GT(eng::Vec3::distance(windUp, through), 0.5f) << attack;
    }
    // Walking and jogging move the legs, jogging more.
    auto stride = [](const char* s) {
        // The two times are half a cycle apart, where a swinging leg is on opposite sides. The
        // result is the difference in its angle, whichever side comes first.
        return std::fabs(fe::poseFor(s, 0.25f).leftLeg - fe::poseFor(s, 0.75f).leftLeg);
    };
    EXPECT_GT(stride("Jog"), stride("Walk"));
    EXPECT_GT(stride("Walk"), 10.0f);
    EXPECT_LT(stride("Idle"), 1.0f);
    // A loop wraps: one cycle on is the same pose.
    EXPECT_FLOAT_EQ(fe::poseFor("Jog", 0.2f).leftLeg, fe::poseFor("Jog", 1.2f).leftLeg);
    // The guard holds the sword forward across the body.
    EXPECT_GT(fe::poseFor("Block", 0.5f).sword, 60.0f);
}

/// A head: the one skin-coloured ball of a figure (helmets, hair and plates are other colours).
bool isSkin(eng::Color c) {
    // The bounds are narrow because the tests count heads by this colour alone. A colour of 0.95,
    // 0.75, 0.62 passes; the gold of a pickup fails on its blue. A new skin tone, or a helmet in
    // this range, would upset the counts.
    return c.r > 0.9f && c.g > 0.7f && c.g < 0.8f && c.b > 0.55f && c.b < 0.7f;
}

// Each test gets a fresh game in the arena from the tests' own data, already one frame old. The
// view is kept for the whole test because it remembers trail points from one collect to the next.
struct ViewTest : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    fe::SceneView view;
    fe::ViewFrame frame;
    void SetUp() override {
        std::string error;
        rt = app::Runtime::create({std::string(RODAZ_TEST_DIR) + "/frontend/data", ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->world.loadSceneNow("FrontendArena", error)) << error;
        rt->world.step(1.0f / 60);
    }
    int countColor(eng::Color c) const {
        int n = 0;
        for (auto& s : frame.solids)
            n += s.color == c;
        return n;
    }
};

TEST_F(ViewTest, TheMainCameraAndItsFieldOfViewAreUsed) {
    view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 0, frame);
    ASSERT_TRUE(frame.hasCamera);
    EXPECT_FLOAT_EQ(frame.fieldOfView, 55.0f);
    EXPECT_EQ(frame.eye, (eng::Vec3{0, 9, -10}));
    // The same frame is filled again, so collect has to clear the camera it found before. No step
    // is needed in between, as switching an object off shows in the next picture.
    rt->world.scene().find("Camera")->setActive(false);
    view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 0, frame);
    EXPECT_FALSE(frame.hasCamera) << "no active camera, no camera";
}

TEST_F(ViewTest, BarriersShowWhileActiveAndBarsFloatOverTheirCharacter) {
    view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 0, frame);
    // The count is saved because the next collect replaces what the frame holds. The barrier is
    // drawn as a single solid, hence the difference of one.
    const size_t withBarrier = frame.solids.size();
    rt->world.scene().find("Barrier")->setActive(false);
    view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 0, frame);
    EXPECT_EQ(frame.solids.size(), withBarrier - 1) << "an open barrier is gone from view";

    // The soldier's and the dummy's bars float over them; the heroine's power bar, though it
    // lives under her object, sits on the screen.
    ASSERT_EQ(frame.bars.size(), 2u);
    // The order of the bars is not relied on: the soldier's is picked by its fill. If neither bar
    // has that fill, the next line fails.
    const fe::WorldBar& bar = frame.bars[0].fill == 0.6f ? frame.bars[0] : frame.bars[1];
    EXPECT_FLOAT_EQ(bar.fill, 0.6f);
    EXPECT_TRUE(bar.backed);
    EXPECT_NEAR(bar.position.x, 2.6f, 0.05f);
    EXPECT_GT(bar.position.y, 2.0f) << "over the head";
    rt->world.scene().find("Soldier/Bar")->setActive(false);
    view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 0, frame);
    ASSERT_EQ(frame.bars.size(), 1u) << "a hidden bar (a dead enemy's) is not drawn";
    EXPECT_FLOAT_EQ(frame.bars[0].fill, 0.3f);
    EXPECT_NEAR(frame.bars[0].position.y, 2.2f, 0.05f);
}

TEST_F(ViewTest, FiguresPickupsEffectsAndTrailsAppear) {
    view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 0, frame);
    // Six characters (the dummy too: tagged, with a bar over it), each with a head; one gold
    // pickup (untagged).
    int heads = 0, coins = 0, others = 0;
    // The colours are tried in turn: skin first, then gold, and what is left counts as something
    // else. Only lit balls take part.
    for (auto& s : frame.solids)
        if (s.mesh == fe::Mesh::Sphere && s.lit)
            (isSkin(s.color) ? heads : s.color.g > 0.7f && s.color.b < 0.3f ? coins : others)++;
    EXPECT_EQ(heads, 6);
    EXPECT_EQ(coins, 1);
    EXPECT_GT(others, 0) << "helmets and hair";
    EXPECT_FALSE(frame.glows.empty()) << "the fire is playing";
    EXPECT_TRUE(frame.ribbons.empty()) << "no trail effect in the scene";

    // A trail on the heroine follows her sword while the shared lifetime is up, and fades out.
    auto* sword = rt->world.scene().createObject("Trail", rt->world.scene().find("Rodaz"));
    sword->addComponent<eng::TrailEffect>();
    // The object is made while the scene is running, so it is woken by hand, after its component
    // has been added.
    rt->world.scene().wake(sword);
    // The lifetime is shared by the whole process, so it goes back to 0 before the test ends;
    // otherwise it would carry over into the tests that follow.
    eng::TrailEffect::sharedLifetime = 1;
    // The looks come at 0, 0.02, 0.04, 0.06 and 0.08 seconds, well inside the lifetime of 1, so
    // each one leaves a point on the ribbon.
    for (int i = 0; i < 5; ++i)
        view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 0.02 * i, frame);
    ASSERT_EQ(frame.ribbons.size(), 1u);
    EXPECT_EQ(frame.ribbons[0].base.size(), 5u);
    EXPECT_GT(frame.ribbons[0].alpha.back(), frame.ribbons[0].alpha.front()) << "older points are fainter";
    // At 5.0 seconds even the newest of the five points is 4.92 seconds old, far past the
    // lifetime.
    view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 5.0, frame);
    EXPECT_TRUE(frame.ribbons.empty()) << "points older than the lifetime are gone";
    eng::TrailEffect::sharedLifetime = 0;
    view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), 5.1, frame);
    EXPECT_TRUE(frame.ribbons.empty());
}

TEST_F(ViewTest, ACharacterWithAnAnimatedModelChildIsOneFigure) {
    eng::Scene& scene = rt->world.scene();
    eng::GameObject* walker = scene.createObject("Walker");
    walker->setLocalPosition({4, 0, -3});
    walker->addComponent<eng::CharacterMotor>();
    eng::GameObject* model = scene.createObject("Model", walker);
    model->addComponent<eng::Animator>()->controller = "StandDeath";
    // The parent is woken once both objects and their components are in place.
    scene.wake(walker);
    // Ninety frames are one and a half seconds, time for the death to play out.
    for (int i = 0; i < 90; ++i)
        rt->world.step(1.0f / 60);
    view.collect(pic::buildPicture(rt->world, {1280, 720}), scene, 0, frame);
    int heads = 0;
    // The starting value is far above the limit checked below, so the test also fails when no head
    // is found near the walker.
    float walkerHead = 99;
    for (auto& s : frame.solids)
        if (s.mesh == fe::Mesh::Sphere && isSkin(s.color)) {
            ++heads;
            eng::Vec3 c = s.model.transformPoint({0, 0, 0});
            // Only a head within 2 units of the walker's place at x 4, z -3 is taken for his; the
            // arena's other heads are just counted.
            if (std::fabs(c.x - 4) < 2 && std::fabs(c.z + 3) < 2) walkerHead = c.y;
        }
    // Eight heads would mean that the motor's object and the model under it had each been drawn as
    // a figure.
    EXPECT_EQ(heads, 7) << "six in the arena and the walker, not one more for its model";
    EXPECT_LT(walkerHead, 0.5f) << "posed by the model's animator: dead on the ground";
}

TEST_F(ViewTest, LookingChangesNothingInTheGame) {
    rt->world.step(1.0f / 60);
    // The state is dumped after the step and compared after three looks with no step between, so a
    // difference can only come from building the picture or collecting the view.
    const eng::Json before = eng::dumpState(rt->world);
    for (int i = 0; i < 3; ++i)
        view.collect(pic::buildPicture(rt->world, {1280, 720}), rt->world.scene(), i * 0.5, frame);
    EXPECT_EQ(eng::dumpState(rt->world), before);
}

TEST_F(ViewTest, ASoundIsHeardEvenWhenItsObjectGoesInTheSameFrame) {
    eng::Scene& scene = rt->world.scene();
    pic::EventLog events(rt->world);
    eng::GameObject* coin = scene.find("Coin");
    auto* chime = coin->addComponent<eng::AudioSource>();
    rt->world.atFrameStart([&] {
        chime->playOneShot({"Chime"});
        scene.destroy(coin); // picked up: gone at the end of this frame
    });
    rt->world.step(1.0f / 60);
    std::vector<std::string> heard;
    events.each<eng::SoundPlayed>([&](const eng::SoundPlayed& s) { heard.push_back(s.clip); });
    EXPECT_EQ(scene.find("Coin"), nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"Chime"});
}

// Each level card's view of its level: her start and the first foes standing there are in the
// picture, seen from above, and opening a level for its picture leaves the game's own
// process-wide values as they were.
TEST(LevelThumbnails, EachLevelsViewShowsHerAndTheFoesAhead) {
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::string error;
        auto rt = app::Runtime::create({"", ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->world.loadSceneNow(fe::levelSceneName(level), error)) << error;
        const float aspect = float(fe::LevelThumbnails::kWidth) / fe::LevelThumbnails::kHeight;
        fe::ViewFrame frame;
        ASSERT_TRUE(fe::levelOverview(rt->world, aspect, frame));
        ASSERT_TRUE(frame.hasCamera);
        const pic::Picture picture = pic::buildPicture(rt->world, {1280, 533});
        const fe::Mat4 vp = fe::Mat4::perspective(frame.fieldOfView, aspect, 0.1f, 500) *
                            fe::Mat4::view(frame.eye, frame.rotation);
        auto inView = [&](eng::Vec3 p) {
            float c[4];
            vp.project(p, c);
            return c[3] > 0 && std::abs(c[0] / c[3]) < 1 && std::abs(c[1] / c[3]) < 1;
        };
        int heroine = 0, others = 0, near = 0;
        eng::Vec3 start;
        for (const pic::Figure& f : picture.figures)
            if (f.shape == pic::Figure::Shape::Character && f.look == "Player") start = f.center;
        for (const pic::Figure& f : picture.figures) {
            if (f.shape != pic::Figure::Shape::Character) continue;
            near += f.look != "Player" && (f.center - start).length() < 40;
            if (inView(f.center)) (f.look == "Player" ? heroine : others)++;
        }
        EXPECT_EQ(heroine, 1);
        // And seen whole: no wall or barrier stands between the eye and her feet, nor the near
        // side of the ring she stands in.
        eng::Vec3 toEye = frame.eye - start;
        toEye.y = 0;
        toEye = toEye.normalized();
        for (int i = 1; i < 400; ++i) {
            const eng::Vec3 feet = start + eng::Vec3{0, 0.05f, 0} + toEye * (i % 2 ? 0.8f : 0.0f);
            const eng::Vec3 p = frame.eye + (feet - frame.eye) * ((i / 2) / 200.0f);
            for (const pic::Figure& f : picture.figures) {
                if (f.shape != pic::Figure::Shape::Wall && f.shape != pic::Figure::Shape::Barrier) continue;
                const eng::Vec3 q = eng::Quat::fromAxisAngle({0, 1, 0}, -f.yaw).rotate(p - f.center);
                const bool inside = std::abs(q.x) < f.size.x / 2 && std::abs(q.y) < f.size.y / 2 &&
                                    std::abs(q.z) < f.size.z / 2;
                EXPECT_FALSE(inside) << f.object->path() << " stands between the card's eye and her";
                if (inside) i = 400;
            }
        }
        // Level 6's soldiers come in waves later: its start holds her, the barriers and a far
        // friend alone.
        if (near > 0) {
            EXPECT_GE(others, 1) << "a card of an empty field beside the foes";
        }
        EXPECT_GT(frame.eye.y, picture.eye.y - 1) << "seen from above";
    }
    fe::ViewFrame frame;
    eng::World empty;
    EXPECT_FALSE(fe::levelOverview(empty, 2, frame)) << "no scene, no view";

    // Opened apart: a level whose building sets a process-wide value leaves the game's as it was.
    std::string error;
    ASSERT_TRUE(eng::ProcessValues::instance().set("StartTour.CinematicPlayed", true, error)) << error;
    const eng::Json before = eng::ProcessValues::instance().dump();
    fe::SceneOpener open = [](const std::string& scene) -> std::shared_ptr<eng::World> {
        std::string why;
        std::shared_ptr<app::Runtime> apart = app::Runtime::create({"", ":memory:", 1}, why);
        if (!apart || !apart->world.loadSceneNow(scene, why)) return nullptr;
        eng::ProcessValues::instance().resetAll(); // as a scene's own start might
        return {apart, &apart->world};
    };
    EXPECT_TRUE(fe::levelView(open, 1, 2.4f, frame));
    EXPECT_EQ(eng::ProcessValues::instance().dump(), before);
    EXPECT_FALSE(fe::levelView(open, 9, 2.4f, frame)) << "no ninth level";
    eng::ProcessValues::instance().resetAll();
}

TEST(Scenery, MarksOnTheRoadStayWhereTheyLieAndOnlyNearTheEye) {
    pic::Figure ground;
    ground.shape = pic::Figure::Shape::Ground;
    ground.center = {0, -0.05f, 93};
    ground.size = {14, 0.1f, 196};
    ground.color = {0.35f, 0.42f, 0.3f, 1};
    pic::Figure wall;
    wall.shape = pic::Figure::Shape::Wall;
    wall.center = {-6.5f, 1.5f, 38};
    wall.size = {1, 3, 84};
    wall.color = {0.58f, 0.55f, 0.5f, 1};
    auto marks = [&](eng::Vec3 eye) {
        fe::ViewFrame out;
        fe::addGroundMarks(ground, eye, out);
        fe::addWallMarks(wall, eye, 0, out);
        return out;
    };
    auto where = [](const fe::Solid& s) {
        return eng::Vec3{s.model.at(0, 3), s.model.at(1, 3), s.model.at(2, 3)};
    };
    // She walks 3 m up the road: the marks seen from both places that lie in both are the same
    // marks, where they were, in the same colour, and the look of a place never changes.
    const fe::ViewFrame a = marks({0, 10, 50}), b = marks({0, 10, 53}), again = marks({0, 10, 50});
    ASSERT_GT(a.solids.size(), 30u) << "the road and its wall have marks";
    ASSERT_EQ(a.solids.size(), again.solids.size());
    for (size_t i = 0; i < a.solids.size(); ++i) {
        EXPECT_TRUE(a.solids[i].color == again.solids[i].color);
        EXPECT_NEAR((where(a.solids[i]) - where(again.solids[i])).length(), 0, 1e-6f);
    }
    int shared = 0;
    for (const fe::Solid& s : a.solids) {
        const eng::Vec3 p = where(s);
        EXPECT_LE(std::abs(p.x), 7.5f) << "on the road or its wall, never beside them";
        EXPECT_GE(p.z, -5.0f);
        for (const fe::Solid& t : b.solids)
            if ((where(t) - p).length() < 1e-4f && t.color == s.color) {
                ++shared;
                break;
            }
    }
    EXPECT_GT(shared, static_cast<int>(a.solids.size()) * 2 / 3) << "most marks stay put as she moves";
    EXPECT_LT(shared, static_cast<int>(a.solids.size())) << "and some pass out of reach";
    // A road ten times as long costs no more: only what lies round the eye gets marks.
    ground.size.z = 1960;
    ground.center.z = 980;
    wall.size.z = 840;
    EXPECT_LT(marks({0, 10, 500}).solids.size(), a.solids.size() * 5 / 4);
    // Far from every floor and wall, nothing.
    EXPECT_TRUE(marks({500, 10, 500}).solids.empty());
}

// Smaller things a player saw: a foe falling beside her falls away from her, not across her; one
// standing in the eye is not drawn cut open; a cinematic shows no fight bars; a coin picked the
// moment it dropped still pops out of where it lay.
TEST(SceneViewFeel, AFoeFallingBesideHerFallsAwayFromHer) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt && rt->world.loadSceneNow("ArenaHeroine", error)) << error;
    rt->world.step(1.0f / 60);
    const pic::Picture whole = pic::buildPicture(rt->world, {1280, 720});
    const pic::Figure *her = nullptr, *him = nullptr;
    for (const pic::Figure& f : whole.figures) {
        if (f.shape != pic::Figure::Shape::Character) continue;
        if (f.look == "Player") her = &f;
        if (f.object->name() == "Dummy1") him = &f;
    }
    ASSERT_TRUE(her && him);
    // He stands a stride from her, facing away (his back would fall onto her), and dies.
    for (float awayYaw : {0.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(awayYaw);
        pic::Picture p = whole;
        p.figures.clear();
        p.figures.push_back(*her);
        pic::Figure dying = *him;
        dying.center = her->center + eng::Vec3{0, 0, 1.0f};
        dying.rotation = eng::Quat::fromAxisAngle({0, 1, 0}, awayYaw);
        dying.state = "Death";
        dying.animated = true;
        dying.stateTime = 1;
        p.figures.push_back(dying);
        fe::SceneView view;
        fe::ViewFrame frame;
        for (float t : {0.0f, 0.5f, 1.0f}) {
            p.figures.back().timeInState = t;
            view.collect(p, rt->world.scene(), t, frame);
        }
        // His head lies on the side away from her.
        bool found = false;
        for (const fe::Solid& s : frame.solids) {
            const eng::Vec3 at{s.model.at(0, 3), s.model.at(1, 3), s.model.at(2, 3)};
            const eng::Vec3 fromHer{at.x - her->center.x, 0, at.z - her->center.z};
            if (!isSkin(s.color) || s.mesh != fe::Mesh::Sphere || fromHer.length() < 0.3f) continue; // hers
            found = true;
            EXPECT_GT(at.z, dying.center.z + 0.8f) << "his head lies away from her, not across her";
            EXPECT_LT(at.y, 0.6f) << "he lies on the ground";
        }
        EXPECT_TRUE(found);
    }
}

TEST(SceneViewFeel, OneInTheEyeIsNotDrawnAndACinematicShowsNoFightBars) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt && rt->world.loadSceneNow("ArenaHeroine", error)) << error;
    rt->world.step(1.0f / 60);
    pic::Picture p = pic::buildPicture(rt->world, {1280, 720});
    fe::SceneView view;
    fe::ViewFrame frame;
    view.collect(p, rt->world.scene(), 0, frame);
    const size_t solids = frame.solids.size(), bars = frame.bars.size();
    ASSERT_GT(bars, 0u);
    // The eye moved into Dummy1's chest: he and his bar go, nothing else.
    const eng::GameObject* dummy = rt->world.scene().find("Dummy1");
    for (pic::Figure& f : p.figures)
        if (f.object == dummy) p.eye = f.center + eng::Vec3{0, 1.2f, -0.3f};
    view.collect(p, rt->world.scene(), 0, frame);
    EXPECT_LT(frame.solids.size(), solids);
    EXPECT_EQ(frame.bars.size(), bars - 1) << "his bar goes with him";
    p.cinematic = true;
    view.collect(p, rt->world.scene(), 0, frame);
    EXPECT_TRUE(frame.bars.empty()) << "a cinematic is a show, not a fight";
    // Level 2 opens on one.
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl2", error)) << error;
    rt->world.step(1.0f / 60);
    EXPECT_TRUE(pic::buildPicture(rt->world, {1280, 720}).cinematic);
}

TEST(SceneViewFeel, APausedLevelsViewIsStillTorchesAndAll) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt && rt->world.loadSceneNow("Lvl1", error)) << error;
    rt->world.step(1.0f / 60);
    pic::Picture p = pic::buildPicture(rt->world, {1280, 720});
    fe::SceneView view;
    fe::ViewFrame a, b;
    auto same = [](const fe::ViewFrame& x, const fe::ViewFrame& y) {
        if (x.glows.size() != y.glows.size()) return false;
        for (size_t i = 0; i < x.glows.size(); ++i)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    if (x.glows[i].model.at(r, c) != y.glows[i].model.at(r, c)) return false;
        return true;
    };
    view.collect(p, rt->world.scene(), 1.0, a);
    view.collect(p, rt->world.scene(), 1.3, b);
    EXPECT_FALSE(same(a, b)) << "the torches flicker while she plays";
    p.paused = true;
    view.collect(p, rt->world.scene(), 1.6, a);
    view.collect(p, rt->world.scene(), 1.9, b);
    EXPECT_TRUE(same(a, b)) << "and stand still while the game is paused";
}

TEST(SceneViewFeel, ACoinPickedAsItDropsPopsOutOfWhereItLay) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt && rt->world.loadSceneNow("ArenaHeroine", error)) << error;
    pic::EventLog events(rt->world);
    pic::Feedback feedback;
    eng::GameObject& dummy = *rt->world.scene().find("Dummy1");
    dummy.setPosition({0, 0, 1.2f}); // at her feet: the coin is hers the moment it drops
    for (int i = 0; i < 30; ++i)
        rt->world.step(1.0f / 60);
    ASSERT_TRUE(eng::Button::invoke(dummy, "EnemyHealth.DamageTakenFromPowAttack", 0, &error)) << error;
    ASSERT_TRUE(eng::Button::invoke(dummy, "EnemyHealth.DamageTakenFromPowAttack", 0, &error)) << error;
    pic::Picture p;
    bool popped = false;
    int lay = 0; // frames the coin lay on the ground to be seen
    for (int i = 0; i < 600 && !popped; ++i) {
        events.clear();
        rt->world.step(1.0f / 60);
        p = pic::buildPicture(rt->world, {1280, 720});
        for (const pic::Figure& f : p.figures)
            lay += f.shape == pic::Figure::Shape::Pickup;
        feedback.observe(events, rt->world.time().time, p);
        popped = !p.coins.empty();
    }
    ASSERT_TRUE(popped) << "the dummy's coin was picked up and shows";
    EXPECT_LE(lay, 2) << "it was hardly on the ground to be seen: picked as it dropped";
    EXPECT_EQ(p.coins[0].amount, 25);
    EXPECT_LT((p.coins[0].where - eng::Vec3{0, 0, 1.2f}).length(), 0.5f) << "where the dummy fell";
    fe::SceneView view;
    fe::ViewFrame frame;
    const size_t before = frame.glows.size();
    view.collect(p, rt->world.scene(), 0, frame);
    EXPECT_GT(frame.glows.size(), before);
}

/// Each level as it starts, from its follow camera: land lies under the floors and past their
/// edges (never the sky beneath), she stands in the lower part of the view, and the view's top
/// edge looks down on the ground ahead, so what comes at her shows whole. Level 1's opening
/// tour looks down on the road too.
TEST(ViewFraming, TheFightIsFramedAndNoSkyShowsUnderTheFloor) {
    int framed = 0;
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::string error;
        auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(eng::ProcessValues::instance().set("StartTour.CinematicPlayed", true, error)) << error;
        ASSERT_TRUE(rt->world.loadSceneNow(fe::levelSceneName(level), error)) << error;
        pic::Picture picture;
        // Past a level's own opening (its Skip pressed), to her camera.
        for (int i = 0; i < 3000 && !picture.followed; ++i) {
            rt->world.step(1.0f / 60);
            picture = pic::buildPicture(rt->world, {1280, 720});
            for (const pic::Element& e : picture.elements)
                if (e.tapReachable && e.label == "Skip" && i % 30 == 29)
                    static_cast<eng::Button*>(e.control.get())->click();
        }
        fe::SceneView view;
        fe::ViewFrame frame;
        view.collect(picture, rt->world.scene(), 0, frame);
        float lowestFloor = 1e9f;
        for (const pic::Figure& f : picture.figures)
            if (f.shape == pic::Figure::Shape::Ground) lowestFloor = std::min(lowestFloor, f.center.y);
        ASSERT_LT(lowestFloor, 1e8f);
        bool land = false;
        for (const fe::Solid& s : frame.solids) {
            const eng::Vec3 c = s.model.transformPoint({0, 0, 0});
            const float wide = s.model.transformPoint({0.5f, 0, 0.5f}).x - c.x;
            land = land || (c.y < lowestFloor && wide > 300);
        }
        EXPECT_TRUE(land) << "land under the floors, reaching far past them";
        if (!picture.followed) continue; // an opening of its own still shows (level 8's boss)
        ++framed;
        const fe::Mat4 vp = fe::Mat4::perspective(frame.fieldOfView, 1280.0f / 720, 0.1f, 500) *
                            fe::Mat4::view(frame.eye, frame.rotation);
        float c[4];
        vp.project(picture.followed->position(), c);
        const float y = c[1] / c[3];
        EXPECT_LT(y, -0.15f) << "she stands in the lower part of the view";
        EXPECT_GT(y, -0.8f) << "and whole within it";
        const float topEdge = std::asin(std::clamp(frame.rotation.forward().y, -1.0f, 1.0f)) * 57.29578f +
                              frame.fieldOfView / 2;
        EXPECT_LT(topEdge, 0) << "the top edge looks down on the ground ahead, not at the sky";
        EXPECT_GT(topEdge, -12) << "and far enough ahead to see what comes";
        if (level == 1) {
            const eng::GameObject* tour = rt->world.scene().find("TourCamera");
            ASSERT_TRUE(tour);
            const eng::Camera* cam = tour->getComponent<eng::Camera>();
            ASSERT_TRUE(cam);
            const float tourTop =
                std::asin(std::clamp(tour->rotation().forward().y, -1.0f, 1.0f)) * 57.29578f +
                cam->fieldOfView / 2;
            EXPECT_LT(tourTop, 5) << "the opening tour looks along the road, not at the sky";
        }
        eng::ProcessValues::instance().set("StartTour.CinematicPlayed", false, error);
    }
    EXPECT_GE(framed, 7) << "every level but one with an opening of its own";
    std::string error;
    eng::ProcessValues::instance().set("StartTour.CinematicPlayed", false, error);
}

/// Every bar over a character stays inside its frame: a fill between 0 and 1 of its own dark
/// backing, and nothing of a character drawn as a bar outside the frames of her bars (her low
/// health and low power signs mark the bars themselves). Level 1 with her hurt and drained, and
/// the soldiers' bars beside hers.
TEST(WorldBars, EveryFillStaysInsideItsFrame) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(eng::ProcessValues::instance().set("StartTour.CinematicPlayed", true, error)) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl1", error)) << error;
    for (int i = 0; i < 5; ++i)
        rt->world.step(1.0f / 60);
    for (const char* path : {"Rodaz/PlayerAttributes.AmountHealth", "Rodaz/PlayerAttributes.AmountPower"})
        ASSERT_TRUE(eng::writePath(rt->world, path, 0.1, error)) << error;
    // Her bars show what the counts say once a frame has run.
    for (const char* bar : {"Rodaz/Model/HealthBar", "Rodaz/Model/PowerBar"})
        ASSERT_TRUE(eng::writePath(rt->world, std::string(bar) + "/Image.fillAmount", 0.1, error)) << error;
    for (int i = 0; i < 3; ++i)
        rt->world.step(1.0f / 60);
    ASSERT_TRUE(rt->world.scene().find("Rodaz/HealthImageRegen")->activeInHierarchy())
        << "her low-health sign is up";
    const pic::Picture picture = pic::buildPicture(rt->world, {1280, 720});
    fe::SceneView view;
    fe::ViewFrame frame;
    view.collect(picture, rt->world.scene(), 0, frame);
    // Bars face the camera: compare them along its right and up.
    const eng::Vec3 right = frame.rotation.right(), up = frame.rotation.up();
    struct Flat {
        float x0, x1, y0, y1;
    };
    auto flat = [&](const fe::WorldBar& b, float from, float to) {
        const float x = b.position.dot(right) - b.width / 2, y = b.position.dot(up);
        return Flat{x + b.width * from, x + b.width * to, y - b.height / 2, y + b.height / 2};
    };
    std::vector<Flat> frames;
    for (const fe::WorldBar& b : frame.bars)
        if (b.backed) frames.push_back(flat(b, 0, 1));
    ASSERT_GE(frames.size(), 2u) << "her health and power bars at least";
    int alerted = 0;
    for (const fe::WorldBar& b : frame.bars) {
        EXPECT_GE(b.fill, 0.0f);
        EXPECT_LE(b.fill, 1.0f);
        alerted += b.alerted;
        const Flat f = flat(b, 0, b.fill);
        bool inside = false;
        for (const Flat& fr : frames)
            inside = inside || (f.x0 >= fr.x0 - 1e-3f && f.x1 <= fr.x1 + 1e-3f && f.y0 >= fr.y0 - 1e-3f &&
                                f.y1 <= fr.y1 + 1e-3f);
        EXPECT_TRUE(inside) << "a fill of " << b.fill << " at height " << b.position.y
                            << " outside every frame";
    }
    EXPECT_EQ(alerted, 2) << "both her signs mark their bars";
    eng::ProcessValues::instance().set("StartTour.CinematicPlayed", false, error);
}

TEST(Synth, EveryClipNameGivesItsOwnAudibleSound) {
    // Gives the largest sample and checks on the way that none goes beyond 1 either way. An empty
    // clip gives 0 and so fails the loudness checks below.
    auto loud = [](const std::vector<float>& s) {
        float peak = 0;
        for (float v : s) {
            EXPECT_LE(std::fabs(v), 1.0f);
            peak = std::max(peak, std::fabs(v));
        }
        return peak;
    };
    auto a = fe::synthesizeClip("SwordSwing", 22050), b = fe::synthesizeClip("Coin", 22050),
         c = fe::synthesizeClip("Death", 22050);
    EXPECT_GT(loud(a), 0.1f);
    EXPECT_GT(loud(b), 0.1f);
    EXPECT_GT(loud(c), 0.1f);
    EXPECT_NE(a, b);
    // The clips are made at the same rate, so more samples mean a longer sound.
    EXPECT_GT(c.size(), a.size()) << "a death lasts longer than a swish";
    EXPECT_EQ(fe::synthesizeClip("Coin", 22050), b) << "the same name, the same sound";
    // Names that differ only in their last digit must still sound different.
    EXPECT_NE(fe::synthesizeClip("Beep1", 22050), fe::synthesizeClip("Beep2", 22050));
}

} // namespace

#else
// Without the window libraries the tests above are not built, and this one reports a skip so that
// their absence shows in the results.
TEST(Frontend, View) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
