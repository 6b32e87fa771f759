// The level editor's model: each command applied, undone and redone, the file saved the same
// each way; the rules' messages by their objects; play from here; what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/Runtime.h"
#include "engine/content/FieldList.h"
#include "engine/nav/NavSystem.h"
#include "frontend/editor/EditHandles.h"
#include "frontend/editor/EditSession.h"
#include "frontend/editor/EditView.h"
#include "game/DataRules.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ReadText.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using testkit::readText;

/// A copy of the data folder of its own, and an edit session over it.
struct EditTest : ::testing::Test {
    fs::path dir;
    std::unique_ptr<ed::EditSession> edit;

    void SetUp() override {
        app::registerAllTypes();
        dir = fs::temp_directory_path() / ("rodaz-edit-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::copy(RODAZ_DATA_DIR, dir, fs::copy_options::recursive);
        edit =
            std::make_unique<ed::EditSession>(dir.string(), [](ContentLibrary& c) { game::addDataRules(c); });
    }
    void TearDown() override {
        edit.reset();
        fs::remove_all(dir);
    }
    void open(const std::string& scene) {
        std::string err;
        ASSERT_TRUE(edit->open(scene, err)) << err;
    }
    std::string file(const std::string& scene) { return readText(dir / "scenes" / (scene + ".json")); }
    GameObject* at(const std::string& path) { return edit->scene().find(path); }
    void save() {
        std::string err;
        ASSERT_TRUE(edit->save(err)) << err;
    }
};

/// A scene built afresh from the data folder (what a run of the game would load).
struct Fresh {
    World world;
    ContentLibrary lib;
    explicit Fresh(const fs::path& dir, const std::string& scene) : lib(dir.string()) {
        lib.setWakeOnBuild(false);
        world.setSceneSource(&lib);
        std::string err;
        EXPECT_TRUE(world.loadSceneNow(scene, err)) << err;
    }
    GameObject* at(const std::string& path) { return world.scene().find(path); }
};

Json field(GameObject* o, const std::string& type, const std::string& name) {
    FieldSlot s;
    std::string err;
    EXPECT_TRUE(o && findField(*o, type, name, s, err)) << err;
    return o ? s.read() : Json();
}

struct CommandCase {
    const char* what;
    std::function<bool(ed::EditSession&)> apply;
    /// True of a scene in which the command is in effect (false where it is not).
    std::function<bool(std::function<GameObject*(const std::string&)>)> inEffect;
};

} // namespace

TEST_F(EditTest, EachCommandUndoesAndRedoesAndSavesTheSameFileEachWay) {
    const std::vector<CommandCase> cases = {
        {"move",
         [](ed::EditSession& e) {
             return e.moveTo("Rodaz", {2, 0, 2});
         },
         [](auto at) { return at("Rodaz") && at("Rodaz")->position().x == 2; }},
        {"add from template",
         [](ed::EditSession& e) {
             return e.addFromTemplate("Soldier", {1, 0, 6});
         },
         [](auto at) { return at("Soldier") && at("Soldier")->getComponentByName("SoldierAI"); }},
        {"remove", [](ed::EditSession& e) { return e.remove("TourEnd"); },
         [](auto at) { return at("TourEnd") == nullptr; }},
        {"re-parent", [](ed::EditSession& e) { return e.reparent("Area1", "Patrol1"); },
         [](auto at) { return at("Patrol1/Area1") && at("Patrol1/Area1")->position().x == -5; }},
        {"field edit", [](ed::EditSession& e) { return e.setField("Squad1_1", "NavAgent.speed", 2.5); },
         [](auto at) { return field(at("Squad1_1"), "NavAgent", "speed") == 2.5; }},
    };
    open("Lvl2");
    const std::string original = edit->text();
    ASSERT_EQ(original, file("Lvl2"));
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto live = [&](const std::string& p) { return at(p); };
        ASSERT_FALSE(c.inEffect(live));
        ASSERT_TRUE(c.apply(*edit)) << edit->lastError();
        const std::string edited = edit->text();
        EXPECT_NE(edited, original);
        EXPECT_TRUE(c.inEffect(live));
        EXPECT_TRUE(edit->unsaved());
        save();
        EXPECT_EQ(file("Lvl2"), edited);
        {
            Fresh f(dir, "Lvl2");
            EXPECT_TRUE(c.inEffect([&](const std::string& p) { return f.at(p); }));
        }
        ASSERT_TRUE(edit->undo()) << edit->lastError();
        EXPECT_EQ(edit->text(), original);
        EXPECT_FALSE(c.inEffect(live));
        save();
        EXPECT_EQ(file("Lvl2"), original);
        ASSERT_TRUE(edit->redo()) << edit->lastError();
        EXPECT_EQ(edit->text(), edited);
        EXPECT_TRUE(c.inEffect(live));
        save();
        EXPECT_EQ(file("Lvl2"), edited);
        ASSERT_TRUE(edit->undo());
        save();
    }
    EXPECT_EQ(file("Lvl2"), original);
}

TEST_F(EditTest, ACopyIsATemplateReferenceWhoseReferencesNameItsOwnParts) {
    open("Lvl2");
    ASSERT_TRUE(edit->copy("Squad1_3", {1, 0, 0})) << edit->lastError();
    EXPECT_EQ(edit->focus(), "Squad1_4");
    GameObject* copy = at("Squad1_4");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position().x, at("Squad1_3")->position().x + 1);
    // Its bar is its own; the patrol it walks is the one it was copied with.
    EXPECT_EQ(field(copy, "EnemyHealth", "HealthBar"), "Squad1_4/Bar/Fill");
    EXPECT_EQ(field(copy, "SoldierAI", "PatrolPoint"), field(at("Squad1_3"), "SoldierAI", "PatrolPoint"));
    // Written as a reference to the template, with only what differs from it.
    const std::string& t = edit->text();
    size_t entry = t.find("{\"name\": \"Squad1_4\", \"template\": \"Soldier\"");
    ASSERT_NE(entry, std::string::npos);
    EXPECT_EQ(t.find("\"CoinPrefab\"", entry), std::string::npos)
        << "the template's own value is not repeated";
    EXPECT_TRUE(edit->messages().empty()) << edit->messages()[0].text;
    ASSERT_TRUE(edit->undo());
    EXPECT_EQ(at("Squad1_4"), nullptr);
}

TEST_F(EditTest, TheRulesSpeakOfTheObjectTheyNameAfterEachChange) {
    // Karvash's bar is the level's own, on screen: removing it leaves him none.
    open("Lvl8");
    EXPECT_TRUE(edit->messages().empty()) << edit->messages()[0].text;
    ASSERT_TRUE(edit->remove("KarvashBar")) << edit->lastError();
    auto about = edit->messagesFor("Karvash");
    ASSERT_EQ(about.size(), 1u);
    EXPECT_NE(about[0]->text.find("HealthBar names no bar"), std::string::npos) << about[0]->text;
    ASSERT_TRUE(edit->undo());
    EXPECT_TRUE(edit->messages().empty());
    // Removing an object takes it away with what it holds, and undoing brings back the links to it.
    EXPECT_EQ(field(at("Karvash"), "EnemyHealth", "HealthBar"), "KarvashBar/Fill");
}

TEST_F(EditTest, WhatAFileCannotSayIsRefusedAndChangesNothing) {
    const std::vector<std::pair<const char*, std::function<bool(ed::EditSession&)>>> refused = {
        {"a template's part removed", [](ed::EditSession& e) { return e.remove("Rodaz/Model"); }},
        {"a template's part moved out", [](ed::EditSession& e) { return e.reparent("Rodaz/Model", ""); }},
        {"a template's part renamed", [](ed::EditSession& e) { return e.rename("Rodaz/Model", "Body"); }},
        {"an object under itself", [](ed::EditSession& e) { return e.reparent("Patrol1", "Patrol1/P0"); }},
        {"a name at the top that others have",
         [](ed::EditSession& e) { return e.reparent("Patrol1/P2", ""); }},
        {"a name taken", [](ed::EditSession& e) { return e.rename("Area1", "Area2"); }},
        {"no such template", [](ed::EditSession& e) { return e.addFromTemplate("Nobody", {}); }},
        {"a template name that is a path",
         [](ed::EditSession& e) { return e.addFromTemplate("../Rodaz", {}); }},
        {"no such object", [](ed::EditSession& e) { return e.moveTo("Nobody", {}); }},
        {"no such field",
         [](ed::EditSession& e) { return e.setField("Rodaz", "PlayerMovement.nothing", 1); }},
        {"a value of the wrong kind",
         [](ed::EditSession& e) { return e.setField("Squad1_1", "NavAgent.speed", "fast"); }},
        {"a flat scale",
         [](ed::EditSession& e) {
             return e.scaleTo("Area1", {1, 0, 1});
         }},
    };
    open("Lvl2");
    const std::string original = edit->text();
    for (auto& [what, command] : refused) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(command(*edit));
        EXPECT_FALSE(edit->lastError().empty());
        EXPECT_EQ(edit->text(), original);
        EXPECT_FALSE(edit->canUndo());
        EXPECT_NE(at("Rodaz/Model"), nullptr);
    }
    std::string err;
    EXPECT_FALSE(edit->open("../templates/Rodaz", err));
    EXPECT_FALSE(err.empty());
}

TEST_F(EditTest, TheHistoryHasNoLimit) {
    open("Lvl2");
    const std::string original = edit->text();
    for (int i = 1; i <= 25; ++i)
        ASSERT_TRUE(edit->moveTo("Rodaz", {i * 0.2f, 0, 2})) << edit->lastError();
    EXPECT_EQ(edit->steps().size(), 25u);
    while (edit->canUndo())
        ASSERT_TRUE(edit->undo());
    EXPECT_EQ(edit->text(), original);
    while (edit->canRedo())
        ASSERT_TRUE(edit->redo());
    EXPECT_FLOAT_EQ(at("Rodaz")->position().x, 5.0f);
    // A new change after an undo drops what was undone.
    ASSERT_TRUE(edit->undo());
    ASSERT_TRUE(edit->setActive("Area1", false));
    EXPECT_FALSE(edit->canRedo());
    EXPECT_EQ(edit->steps().size(), 25u);
}

TEST_F(EditTest, MovesLandOnTheGridAndTheFloor) {
    open("Lvl2");
    ASSERT_TRUE(edit->moveTo("Rodaz", {1.26f, 5, 3.74f}, {0.5f, true, 0})) << edit->lastError();
    Vec3 p = at("Rodaz")->position();
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 3.5f);
    ASSERT_TRUE(edit->turnTo("Rodaz", {0, 97, 0}, {0, false, 15})) << edit->lastError();
    EXPECT_NE(edit->text().find("\"rotation\": [0, 90, 0]"), std::string::npos);
}

TEST_F(EditTest, HandlesDragARadiusABarriersWidthAndAChainsPoints) {
    open("Lvl2");
    auto handle = [&](const std::string& path, ed::Handle::Kind kind) {
        for (auto& h : ed::handlesOf(edit->scene(), path))
            if (h.kind == kind) return h;
        ADD_FAILURE() << "no handle on " << path;
        return ed::Handle{};
    };
    // A waypoint's radius.
    Vec3 p0 = at("Patrol1/P0")->position();
    ASSERT_TRUE(ed::drag(*edit, handle("Patrol1/P0", ed::Handle::Radius), p0 + Vec3{0.8f, 0, 0.6f}));
    EXPECT_EQ(field(at("Patrol1/P0"), "SphereCollider", "radius"), 1.0f);
    // A barrier's width: its wall and its obstacle together, in one step.
    const size_t steps = edit->steps().size();
    Vec3 b = at("Barrier1")->position();
    ASSERT_TRUE(ed::drag(*edit, handle("Barrier1", ed::Handle::Width), b + Vec3{3, 0, 0}));
    EXPECT_EQ(field(at("Barrier1"), "BoxCollider", "size")[0], 6.0f);
    EXPECT_EQ(field(at("Barrier1"), "NavObstacle", "size")[0], 6.0f);
    EXPECT_EQ(edit->steps().size(), steps + 1);
    // A soldier's patrol: a handle on each point, which moves the point.
    std::vector<ed::Handle> points;
    for (auto& h : ed::handlesOf(edit->scene(), "Squad1_1"))
        if (h.kind == ed::Handle::Point) points.push_back(h);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[2].object, "Patrol1/P2");
    ASSERT_EQ(ed::chainsOf(edit->scene(), "Squad1_1").size(), 1u);
    ASSERT_TRUE(ed::drag(*edit, points[2], {-5, 0, 13}));
    EXPECT_EQ(at("Patrol1/P2")->position().z, 13.0f);
    while (edit->canUndo())
        ASSERT_TRUE(edit->undo());
    EXPECT_EQ(edit->text(), file("Lvl2"));
}

TEST_F(EditTest, TheNavigationFollowsAMovedBarrier) {
    open("Lvl2");
    auto blockedNear = [&](float z) {
        auto* nav = edit->scene().findSystem<NavSystem>();
        EXPECT_TRUE(nav && nav->built());
        int n = 0;
        for (auto& poly : nav->nav().polygons()) {
            if (!poly.blocked) continue;
            Vec3 c;
            for (auto& v : poly.corners)
                c = c + v * (1.0f / poly.corners.size());
            if (std::fabs(c.z - z) < 0.8f && std::fabs(c.x) < 6) ++n;
        }
        return n;
    };
    const float z = at("Barrier1")->position().z;
    EXPECT_GT(blockedNear(z), 0);
    EXPECT_EQ(blockedNear(z + 3), 0);
    ASSERT_TRUE(edit->moveTo("Barrier1", at("Barrier1")->position() + Vec3{0, 0, 3}));
    EXPECT_EQ(blockedNear(z), 0);
    EXPECT_GT(blockedNear(z + 3), 0);
}

TEST_F(EditTest, PlayFromHerePlaysTheEditAndLeavesItAsItWas) {
    open("Lvl1");
    const Vec3 was = at("Bilu")->position();
    ASSERT_TRUE(edit->moveTo("Bilu", was + Vec3{2, 0, 0})) << edit->lastError();
    const std::string edited = edit->text();
    {
        std::string err;
        auto rt = app::Runtime::create({dir.string(), ":memory:", 1}, err);
        ASSERT_TRUE(rt) << err;
        edit->playIn(rt->content);
        ASSERT_TRUE(rt->world.loadSceneNow("Lvl1", err)) << err;
        for (int i = 0; i < 30; ++i)
            rt->world.step(1.0f / 60);
        GameObject* bilu = rt->world.scene().find("Bilu");
        ASSERT_NE(bilu, nullptr);
        EXPECT_NEAR(bilu->position().x, was.x + 2, 0.01f);
        EXPECT_GT(rt->world.time().frameCount, 0);
    }
    // Back in the edit: the edit as it was, nothing saved.
    EXPECT_EQ(edit->text(), edited);
    EXPECT_TRUE(edit->unsaved());
    EXPECT_EQ(at("Bilu")->position().x, was.x + 2);
    EXPECT_NE(file("Lvl1"), edited);
}

TEST_F(EditTest, SavingOverAFileChangedMeanwhileIsRefused) {
    open("Lvl2");
    ASSERT_TRUE(edit->moveTo("Rodaz", {1, 0, 2}));
    std::ofstream(dir / "scenes" / "Lvl2.json", std::ios::app) << " ";
    const std::string theirs = file("Lvl2");
    std::string err;
    EXPECT_FALSE(edit->save(err));
    EXPECT_NE(err.find("changed since"), std::string::npos) << err;
    EXPECT_EQ(file("Lvl2"), theirs);
    EXPECT_FALSE(fs::exists(dir / "scenes" / "Lvl2.json.saving"));
}

TEST_F(EditTest, TheFreeCameraPicksWhatItPointsAt) {
    open("Lvl2");
    ed::EditCamera camera;
    camera.frame(edit->scene());
    EXPECT_GT(camera.distance, 5);
    camera.target = at("Squad1_1")->position();
    camera.orbit(30, 10);
    camera.zoom(0.5f);
    const float aspect = 16.0f / 9;
    Vec3 from, dir;
    camera.ray(0.5f, 0.5f, aspect, from, dir);
    // The soldier, not the area he stands in nor the floor under it; a part of him picks him.
    GameObject* hit = ed::pick(edit->scene(), from, dir, &edit->record());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->path(), "Squad1_1");
    float x, y;
    ASSERT_TRUE(camera.project(camera.target, aspect, x, y));
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    // Panning moves what is looked at across the view; the handle under a point is found.
    camera.pan(0.25f, 0);
    ASSERT_TRUE(camera.project(at("Squad1_1")->position(), aspect, x, y));
    EXPECT_LT(x, 0.5f);
    auto handles = ed::handlesOf(edit->scene(), "Squad1_1");
    EXPECT_EQ(ed::pickHandle(handles, camera, aspect, x, y), 0);
    Vec3 ground;
    camera.ray(x, y, aspect, from, dir);
    ASSERT_TRUE(ed::hitHeight(from, dir, 0, ground));
    EXPECT_NEAR(ground.x, at("Squad1_1")->position().x, 0.01f);
}

TEST_F(EditTest, AnEditSavedPassesTheCheckAndPlaysAsEdited) {
    open("Lvl1");
    const Vec3 bilu = at("Bilu")->position();
    ASSERT_TRUE(edit->moveTo("Bilu", bilu + Vec3{2, 0, 0})) << edit->lastError();
    ASSERT_TRUE(edit->addFromTemplate("EnemyLv6", {2, 3, 20}, "", {0.5f, true, 0})) << edit->lastError();
    EXPECT_EQ(edit->focus(), "EnemyLv6");
    EXPECT_TRUE(edit->messages().empty()) << edit->messages()[0].object << ": " << edit->messages()[0].text;
    save();
    std::string out;
    const std::string rodaz = std::string(RODAZ_BIN) + " --data " + dir.string();
    EXPECT_EQ(testkit::runCommand(rodaz + " check", out), 0) << out;
    const fs::path scenario = dir / "edited.json";
    std::ofstream(scenario) << R"({ "scene": "Lvl1", "steps": [
        { "at": 0.1, "expect": "Bilu.position", "is": [)"
                            << bilu.x + 2 << ", " << bilu.y << ", " << bilu.z << R"(] },
        { "at": 0.1, "expect": "EnemyLv6.position", "is": [2, 0, 20] },
        { "at": 0.1, "expect": "EnemyLv6/EnemyHealth.HealthBar", "is": "EnemyLv6/Bar/Fill" } ] })";
    EXPECT_EQ(testkit::runCommand(rodaz + " run " + scenario.string(), out), 0) << out;
    EXPECT_NE(out.find("3 passed, 0 failed"), std::string::npos) << out;
}

TEST_F(EditTest, ARuleBrokenByAnEditIsShownBesideTheObject) {
    // Karvash's template has no bar of its own (his level gives him one on screen).
    open("Lvl1");
    ASSERT_TRUE(edit->addFromTemplate("Karvash", {0, 0, 20})) << edit->lastError();
    auto about = edit->messagesFor("Karvash");
    ASSERT_EQ(about.size(), 1u);
    EXPECT_EQ(about[0]->text.rfind("every enemy with a health component links a bar", 0), 0u)
        << about[0]->text;
}

TEST_F(EditTest, ADragShownAsItGoesAndDroppedLeavesNoTrace) {
    open("Lvl2");
    const Vec3 was = at("Rodaz")->position();
    at("Rodaz")->setPosition(was + Vec3{4, 0, 0}); // the view moves it while the handle is held
    ASSERT_TRUE(edit->revert());
    EXPECT_EQ(at("Rodaz")->position().x, was.x);
    EXPECT_FALSE(edit->canUndo());
    // Let go where it was dragged to, it is one step.
    at("Rodaz")->setPosition(was + Vec3{4, 0, 0});
    ASSERT_TRUE(edit->moveTo("Rodaz", was + Vec3{4, 0, 0}));
    EXPECT_EQ(edit->steps().size(), 1u);
}

TEST_F(EditTest, EachToolsHandleTurnsMovesOrScalesAsItsPreviewShowed) {
    open("Lvl2");
    const Vec3 was = at("Rodaz")->position();
    auto only = [&](ed::Tool tool, ed::Handle::Kind kind, Vec3 axis = {}) {
        for (auto& h : ed::handlesOf(edit->scene(), "Rodaz", tool, 2))
            if (h.kind == kind && (h.axis - axis).lengthSq() < 1e-6f) return h;
        ADD_FAILURE() << "no such handle";
        return ed::Handle{};
    };
    // The move tool: her place first, then an arrow along each axis.
    const auto moves = ed::handlesOf(edit->scene(), "Rodaz", ed::Tool::Move, 2);
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0].kind, ed::Handle::Place);
    EXPECT_EQ(moves[2].at.y, was.y + 2) << "the upright arrow stands its reach above her";
    // An arrow moves her along it only, however the ray runs beside it; the grid lands it.
    ed::Handle x = only(ed::Tool::Move, ed::Handle::Axis, {1, 0, 0});
    Vec3 to;
    ASSERT_TRUE(ed::dragPoint(x, x.at + Vec3{3.1f, 5, -4}, Vec3{0, -1, 0}, to));
    EXPECT_NEAR(to.x, x.at.x + 3.1f, 1e-4f);
    EXPECT_NEAR(to.z, x.at.z, 1e-4f);
    const ed::Snap grid{0.5f, false, 0};
    ASSERT_TRUE(ed::drag(*edit, x, to, grid)) << edit->lastError();
    EXPECT_EQ(at("Rodaz")->position().x, std::round((was.x + 3.1f) * 2) / 2);
    EXPECT_EQ(at("Rodaz")->position().z, was.z);
    // The turn tool's knob taken a quarter round turns her a quarter, snapped to 15 degrees;
    // its preview showed the same turn, and a revert drops it.
    const Vec3 p = at("Rodaz")->position();
    ed::Handle turn = only(ed::Tool::Turn, ed::Handle::Turn);
    const Vec3 d = turn.at - turn.origin;
    const Vec3 quarter = turn.origin + Vec3{d.z, 0, -d.x} * 1.02f; // a little past, and farther out
    const float yaw = at("Rodaz")->localRotation().euler().y;
    ASSERT_TRUE(ed::preview(*edit, turn, quarter, {0, false, 15}));
    const Vec3 shown = at("Rodaz")->rotation().forward();
    ASSERT_TRUE(edit->revert());
    EXPECT_NEAR(at("Rodaz")->localRotation().euler().y, yaw, 1e-3f);
    ASSERT_TRUE(ed::drag(*edit, turn, quarter, {0, false, 15})) << edit->lastError();
    EXPECT_NEAR(std::remainder(at("Rodaz")->localRotation().euler().y - yaw, 360.0f), 90, 1e-3f);
    EXPECT_NEAR((at("Rodaz")->rotation().forward() - shown).length(), 0, 1e-4f);
    EXPECT_EQ(at("Rodaz")->position(), p) << "a turn leaves her where she stands";
    // The scale knob taken half again as far out makes her half again as big.
    ed::Handle grow = only(ed::Tool::Scale, ed::Handle::Scale);
    ASSERT_TRUE(ed::drag(*edit, grow, grow.origin + (grow.at - grow.origin) * 1.5f)) << edit->lastError();
    EXPECT_EQ(at("Rodaz")->localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    // Three steps, each undone in turn back to the file.
    EXPECT_EQ(edit->done(), 3u);
    while (edit->canUndo())
        ASSERT_TRUE(edit->undo());
    EXPECT_EQ(edit->text(), file("Lvl2"));
}

TEST_F(EditTest, TheHandlesKeepTheirSizeOnScreenAndTheCameraLooksAtWhatIsFound) {
    open("Lvl2");
    ed::EditCamera camera;
    camera.frame(edit->scene());
    const Vec3 p = at("Squad1_1")->position();
    const float far = camera.handleReach(p);
    camera.frameOn(p);
    EXPECT_EQ(camera.target, p);
    EXPECT_LT(camera.handleReach(p), far) << "nearer, the arrows are shorter in the world";
    float x, y;
    ASSERT_TRUE(camera.project(p + Vec3{camera.handleReach(p), 0, 0}, 16.0f / 9, x, y));
    ASSERT_TRUE(camera.project(p, 16.0f / 9, x, y));
    EXPECT_NEAR(x, 0.5f, 1e-4f) << "what is found stands in the middle of the view";
}
