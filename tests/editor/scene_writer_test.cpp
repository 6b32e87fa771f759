// The scene writer: a scene read and written back is its own file again, and an edit changes only
// the text of what it touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Runtime.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/FieldList.h"
#include "engine/content/JsonText.h"
#include "engine/content/SceneWriter.h"
#include "engine/physics/Collider.h"
#include "tests/support/ReadText.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using testkit::readText;

/// A scene of the data folder, built without waking, with its record.
struct Loaded {
    World world;
    ContentLibrary lib;
    SceneRecord record;
    std::string text;

    Loaded(const std::string& dataDir, const std::string& name) : lib(dataDir) {
        app::registerAllTypes();
        lib.setWakeOnBuild(false);
        world.setSceneSource(&lib);
        world.setDataDir(dataDir);
        std::vector<std::string> order;
        std::string err;
        if (lib.loadBuildOrder(order, err)) world.setBuildOrder(order);
        text = readText(lib.scenePath(name));
        record.listen(lib, name);
        EXPECT_TRUE(world.loadSceneNow(name, err)) << err;
        EXPECT_TRUE(record.capture(world.scene(), text, err)) << err;
    }
    std::string write() {
        std::string out, err;
        EXPECT_TRUE(writeScene(world.scene(), record, out, err)) << err;
        return out;
    }
    GameObject& at(const std::string& path) {
        GameObject* o = world.scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

/// The lines of `after` that differ from `before`, assuming they have as many.
std::vector<std::string> changedLines(const std::string& before, const std::string& after) {
    std::vector<std::string> a, b, out;
    std::stringstream sa(before), sb(after);
    for (std::string l; std::getline(sa, l);)
        a.push_back(l);
    for (std::string l; std::getline(sb, l);)
        b.push_back(l);
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) out.push_back(b[i]);
    return out;
}

} // namespace

TEST(SceneWriter, EverySceneWrittenWithoutEditsIsItsOwnFile) {
    int scenes = 0;
    for (auto& f : fs::directory_iterator(fs::path(RODAZ_DATA_DIR) / "scenes")) {
        if (f.path().extension() != ".json") continue;
        SCOPED_TRACE(f.path().string());
        Loaded l(RODAZ_DATA_DIR, f.path().stem().string());
        EXPECT_EQ(l.write(), l.text);
        ++scenes;
    }
    EXPECT_GT(scenes, 0);
}

namespace {
void touchAll(JsonText::Node& n) {
    for (auto& m : n.members)
        touchAll(*m.value);
    n.touch();
}
} // namespace

TEST(SceneWriter, EveryFileRenderedPieceByPieceIsItsOwnText) {
    // Each container rendered member by member from the separators it kept, not copied whole.
    for (const char* folder : {"scenes", "templates"})
        for (auto& f : fs::directory_iterator(fs::path(RODAZ_DATA_DIR) / folder)) {
            SCOPED_TRACE(f.path().string());
            JsonText text;
            std::string err;
            ASSERT_TRUE(text.parse(readText(f.path()), err)) << err;
            touchAll(text.root());
            const std::string out = text.render();
            size_t at =
                std::mismatch(out.begin(), out.end(), text.source().begin(), text.source().end()).first -
                out.begin();
            EXPECT_EQ(at, out.size())
                << "differs from byte " << at << ": " << out.substr(at > 40 ? at - 40 : 0, 80);
            EXPECT_EQ(out.size(), text.source().size());
        }
}

TEST(SceneWriter, AMoveChangesOnlyThatObjectsPosition) {
    Loaded l(RODAZ_DATA_DIR, "Lvl2");
    GameObject& rodaz = l.at("Rodaz");
    rodaz.setLocalPosition(rodaz.localPosition() + Vec3{2, 0, 0});
    auto lines = changedLines(l.text, l.write());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("{\"name\": \"Rodaz\", \"template\": \"Rodaz\", \"position\": [2, 0, 2]"),
              std::string::npos)
        << lines[0];
}

TEST(SceneWriter, AFieldOfATemplatesPartIsWrittenInTheCopysEntry) {
    Loaded l(RODAZ_DATA_DIR, "Lvl2");
    GameObject& squad = l.at("Squad1_1");
    FieldSlot slot;
    std::string err;
    ASSERT_TRUE(findField(squad, "NavAgent", "speed", slot, err)) << err;
    ASSERT_TRUE(slot.write(l.world, 2.5, err)) << err;
    auto lines = changedLines(l.text, l.write());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Patrol1/P5\"]}, {\"type\": \"NavAgent\", \"speed\": 2.5}]},"),
              std::string::npos)
        << lines[0];
}

TEST(SceneWriter, ATextWithNewPartsLaysThemOutLikeItsNeighbours) {
    // A generated file (one key a line) and a hand-written one (an object a line).
    JsonText pretty;
    std::string err;
    ASSERT_TRUE(pretty.parse("{\n \"objects\": [\n  {\n   \"name\": \"A\"\n  }\n ]\n}\n", err)) << err;
    JsonText::Node* a = pretty.at("/objects/0");
    ASSERT_NE(a, nullptr);
    a->set("position", JsonText::make(Json::array({1, 2.5, 0})));
    EXPECT_EQ(pretty.render(), "{\n \"objects\": [\n  {\n   \"name\": \"A\",\n   \"position\": [\n    1,\n   "
                               " 2.5,\n    0\n   ]\n  }\n ]\n}\n");

    JsonText hand;
    ASSERT_TRUE(
        hand.parse("{\n  \"objects\": [\n    {\"name\": \"A\", \"children\": [\n        {\"name\": \"B\"}\n"
                   "      ]},\n    {\"name\": \"C\"}\n  ]\n}\n",
                   err))
        << err;
    JsonText::Node* c = hand.at("/objects/1");
    JsonText::Node* kids = c->set("children", JsonText::make(Json::array()));
    kids->entryList = true;
    kids->append(JsonText::make(Json{{"name", "D"}}));
    EXPECT_EQ(
        hand.render(),
        "{\n  \"objects\": [\n    {\"name\": \"A\", \"children\": [\n        {\"name\": \"B\"}\n"
        "      ]},\n    {\"name\": \"C\", \"children\": [\n        {\"name\": \"D\"}\n      ]}\n  ]\n}\n");
}

namespace {

const char* kTiny = R"({
  "objects": [
    {"name": "A", "template": "Post", "set": {"Lamp/SphereCollider.radius": 0.4}},
    {"name": "B", "template": "Post", "position": [3, 0, 0], "children": [
        {"name": "Lamp", "active": false}
      ]},
    {"name": "C"}
  ]
}
)";

/// A data folder of one template and one small scene, in the hand-written layout.
struct Tiny : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rodaz-writer-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        std::ofstream(dir / "build.json") << R"({ "scenes": ["Tiny"] })";
        std::ofstream(dir / "templates" / "Post.json") << R"({
  "name": "Post", "components": [{"type": "BoxCollider", "size": [1, 2, 1]}],
  "children": [
    {"name": "Lamp", "position": [0, 2, 0], "components": [{"type": "SphereCollider", "radius": 0.3}]},
    {"name": "Base"}
  ]
})";
        std::ofstream(dir / "scenes" / "Tiny.json") << kTiny;
    }
    void TearDown() override { fs::remove_all(dir); }
};

} // namespace

TEST_F(Tiny, EachChangeIsWrittenWhereTheTextSaysIt) {
    struct Case {
        const char* what;
        std::function<void(Loaded&)> change;
        std::vector<std::pair<std::string, std::string>> replaced; // in kTiny, by the writer
    };
    auto radius = [](GameObject& o, float r) { o.getComponent<SphereCollider>()->radius = r; };
    const std::vector<Case> cases = {
        {"a field a \"set\" entry sets",
         [&](Loaded& l) { radius(l.at("A/Lamp"), 0.6f); },
         {{"\"Lamp/SphereCollider.radius\": 0.4", "\"Lamp/SphereCollider.radius\": 0.6"}}},
        {"a template's part named in the scene",
         [](Loaded& l) {
             l.at("B/Lamp").setLocalPosition({0, 2.5f, 0});
         },
         {{"{\"name\": \"Lamp\", \"active\": false}",
           "{\"name\": \"Lamp\", \"active\": false, \"position\": [0, 2.5, 0]}"}}},
        {"a template's part not named yet",
         [](Loaded& l) {
             l.at("A/Base").setLocalPosition({1, 0, 0});
         },
         {{"0.4}},",
           "0.4}, \"children\": [\n        {\"name\": \"Base\", \"position\": [1, 0, 0]}\n      ]},"}}},
        {"a new child with a component",
         [&](Loaded& l) {
             GameObject* d = l.world.scene().createObject("D", &l.at("C"));
             d->addComponent<SphereCollider>()->radius = 2;
         },
         {{"{\"name\": \"C\"}",
           "{\"name\": \"C\", \"children\": [\n        {\"name\": \"D\", \"components\": "
           "[{\"type\": \"SphereCollider\", \"radius\": 2}]}\n      ]}"}}},
        {"an object moved under another",
         [](Loaded& l) { l.at("C").setParent(&l.at("B")); },
         {{",\n    {\"name\": \"C\"}", ""},
          {"\"active\": false}\n",
           "\"active\": false},\n        {\"name\": \"C\", \"position\": [-3, 0, 0]}\n"}}},
        {"an object renamed, turned and switched off",
         [](Loaded& l) {
             GameObject& c = l.at("C");
             c.setName("Post 2");
             c.setLocalRotation(Quat::fromEuler({0, 45, 0}));
             c.setActive(false);
         },
         {{"{\"name\": \"C\"}", "{\"name\": \"Post 2\", \"active\": false, \"rotation\": [0, 45, 0]}"}}},
    };
    registerEngineTypes();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l(dir.string(), "Tiny");
        c.change(l);
        std::string want = kTiny;
        for (auto& [from, to] : c.replaced) {
            size_t at = want.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            want.replace(at, from.size(), to);
        }
        EXPECT_EQ(l.write(), want);
    }
}

TEST_F(Tiny, WhatAFileCannotSayIsAMessageNotAWrongFile) {
    registerEngineTypes();
    const std::vector<std::pair<const char*, std::function<void(Loaded&)>>> cases = {
        {"a template's part removed", [](Loaded& l) { l.world.scene().destroy(&l.at("A/Base")); }},
        {"a template's part moved out", [](Loaded& l) { l.at("A/Base").setParent(nullptr); }},
        {"a template's part renamed", [](Loaded& l) { l.at("A/Base").setName("Foot"); }},
        {"a template's component taken away",
         [](Loaded& l) { l.at("A").removeComponent(l.at("A").getComponent<BoxCollider>()); }},
    };
    for (auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        Loaded l(dir.string(), "Tiny");
        change(l);
        l.world.scene().runDestructions(l.world.time().time);
        std::string out, err;
        EXPECT_FALSE(writeScene(l.world.scene(), l.record, out, err));
        EXPECT_NE(err.find("object '"), std::string::npos) << err;
    }
}

TEST(SceneWriter, AFileWithWindowsLineBreaksGetsThemInItsNewLines) {
    JsonText crlf;
    std::string err;
    ASSERT_TRUE(crlf.parse("{\r\n  \"objects\": [\r\n    {\"name\": \"C\"}\r\n  ]\r\n}\r\n", err)) << err;
    JsonText::Node* list = crlf.at("/objects/0")->set("children", JsonText::make(Json::array()));
    list->entryList = true;
    list->append(JsonText::make(Json{{"name", "D"}}));
    EXPECT_EQ(crlf.render(), "{\r\n  \"objects\": [\r\n    {\"name\": \"C\", \"children\": [\r\n        "
                             "{\"name\": \"D\"}\r\n      ]}\r\n  ]\r\n}\r\n");
}
