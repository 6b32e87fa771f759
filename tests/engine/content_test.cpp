// Scene and template files: what loads, and one clear message for each kind of bad content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/DataFile.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Scenario.h"
#include "engine/content/StateDump.h"
#include "engine/dialogue/DialogueScript.h"
#include "engine/media/PathMover.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Writes small JSON files into a temporary folder, loads or checks them, and compares the objects
// or the error text that come back. SetUp gives a fixture test a folder of its own with a build
// list and a "Bar" template, and makes the library the world's scene source; load() then writes
// Main and loads it. The scenario tests declared with plain TEST need no folder: they parse text
// held in memory, or write to a world by path. The tables of bad content match fragments of a
// message, so its other words may change, but file names, line numbers and quoted names must stay.
struct ContentTest : ::testing::Test {
    fs::path dir;
    World world;
    std::unique_ptr<ContentLibrary> lib;

    void SetUp() override {
        registerEngineTypes();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder. An older run may have had the same id, so the folder is emptied before
        // use.
        dir = fs::temp_directory_path() / ("rodaz-content-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        // Main is listed here before its file exists; a test must write scenes/Main.json, by
        // load() or write(), before it loads or checks.
        write("build.json", R"({ "scenes": ["Main"] })");
        write("templates/Bar.json", R"({
  "name": "Bar",
  "components": [ { "type": "Image", "fillAmount": 0.5, "color": [1, 0, 0] } ],
  "children": [ { "name": "Fill", "components": [ { "type": "Image" } ] } ]
})");
        lib = std::make_unique<ContentLibrary>(dir.string());
        // The world gets a plain pointer; the fixture keeps ownership of the library.
        world.setSceneSource(lib.get());
        world.setBuildOrder({"Main"});
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // the next line can read it. The parent folder must exist already, because a stream creates
    // none and fails silently.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Returns the error text, empty on success. The bool from loadSceneNow is dropped, so callers
    // judge by the text alone. It may be called again in one test: Main.json is overwritten and
    // loaded into the same world.
    std::string load(const std::string& sceneText) {
        write("scenes/Main.json", sceneText);
        std::string err;
        world.loadSceneNow("Main", err);
        return err;
    }
};

} // namespace

TEST_F(ContentTest, LoadsObjectsTemplatesReferencesAndOverrides) {
    // Hud starts from Bar, whose root Image has 0.5. The "components" entry raises that to 0.75,
    // while "set" reaches the child Fill and gives it 0.25. B is inactive, yet it must still be
    // found by path and as a marker.
    std::string err = load(R"({
  "objects": [
    { "name": "A", "tag": "Player", "position": [1, 2, 3],
      "children": [ { "name": "B", "active": false } ] },
    { "name": "Hud", "template": "Bar", "set": { "Fill/Image.fillAmount": 0.25 },
      "components": [ { "type": "Image", "fillAmount": 0.75 } ] },
    { "name": "Go", "components": [ { "type": "Button", "target": "A", "operation": "PathMover.Play" },
                                   { "type": "PathMover", "markers": ["A/B", "."], "speed": 2 } ] }
  ]
})");
    // Stops the test if the load failed, since the lookups below would then follow null pointers.
    ASSERT_EQ(err, "");
    Scene& s = world.scene();
    GameObject* a = s.find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->position(), Vec3(1, 2, 3));
    EXPECT_FALSE(s.find("A/B")->activeInHierarchy());
    GameObject* hud = s.find("Hud");
    ASSERT_NE(hud, nullptr) << "a template copy takes the name given";
    EXPECT_FLOAT_EQ(hud->getComponent<Image>()->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(s.find("Hud/Fill")->getComponent<Image>()->fillAmount(), 0.25f);
    auto* mover = s.find("Go")->getComponent<PathMover>();
    ASSERT_EQ(mover->markers.size(), 2u);
    EXPECT_EQ(mover->markers[0].get(), s.find("A/B"));
    EXPECT_EQ(mover->markers[1].get(), s.find("Go")) << "\".\" is the object itself";
    EXPECT_EQ(s.find("Go")->getComponent<Button>()->target.get(), a);

    // A path names the object first, with slashes, then a component's field after the dots. With
    // no component, as in "A.position", it reads a property of the object itself, and a vector
    // comes back as an array of three numbers.
    Json v;
    ASSERT_TRUE(readPath(world, "Hud/Fill/Image.fillAmount", v, err)) << err;
    EXPECT_FLOAT_EQ(v.get<float>(), 0.25f);
    ASSERT_TRUE(readPath(world, "A.position", v, err));
    EXPECT_EQ(v, Json::array({1.0, 2.0, 3.0}));
}

TEST_F(ContentTest, AChildOfATemplateCopyNamedAgainChangesThatChild) {
    // Bar already has a Fill, so the Fill entry edits that child, while Extra matches nothing and
    // is added: two children, not three. Plain has no template, so its two Fill entries stay
    // separate objects.
    std::string err = load(R"({
  "objects": [
    { "name": "Hud", "template": "Bar", "children": [
        { "name": "Fill", "active": false, "position": [0, 2, 0],
          "components": [ { "type": "Image", "fillAmount": 0.125 } ],
          "children": [ { "name": "Mark" } ] },
        { "name": "Extra" } ] },
    { "name": "Plain", "children": [ { "name": "Fill" }, { "name": "Fill" } ] }
  ]
})");
    ASSERT_EQ(err, "");
    Scene& s = world.scene();
    GameObject* hud = s.find("Hud");
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->children().size(), 2u) << "Fill is changed, Extra is added";
    GameObject* fill = s.find("Hud/Fill");
    EXPECT_FALSE(fill->activeSelf());
    EXPECT_EQ(fill->position(), Vec3(0, 2, 0));
    // A count of 2 would mean the Image entry had been added beside the template's Image instead
    // of changing it.
    EXPECT_EQ(fill->getComponents<Image>().size(), 1u);
    EXPECT_FLOAT_EQ(fill->getComponent<Image>()->fillAmount(), 0.125f);
    EXPECT_NE(s.find("Hud/Fill/Mark"), nullptr);
    EXPECT_EQ(s.find("Plain")->children().size(), 2u) << "outside a template copy, names may repeat";

    err = load(R"({
  "objects": [
    { "name": "Hud", "template": "Bar", "children": [
        { "name": "Fill",
          "components": [ { "type": "Image", "fillAmount": "full" } ] } ] }
  ]
})");
    EXPECT_NE(err.find("Main.json:5"), std::string::npos) << err;
    EXPECT_NE(err.find("Hud/Fill"), std::string::npos) << err;
}

// Each row is a whole scene text with the fragments its message must hold. All of them are looked
// for, in no set order.
TEST_F(ContentTest, EachKindOfBadContentGivesOneClearMessage) {
    struct Case {
        const char* what;
        const char* scene;
        std::vector<std::string> mustSay;
    };
    // The expected line numbers follow from the \n marks in the strings: in the "wrong type" row
    // two of them precede "fillAmount", hence Main.json:3. Moving a break means changing the
    // number. The key "a~b/c" holds the two characters that JSON Pointer escapes, and it must
    // still be reported as written and on its own line.
    const Case cases[] = {
        {"malformed JSON", "{ \"objects\": [\n  { \"name\": \"A\",, }\n] }", {"Main.json:2:"}},
        {"unknown component",
         "{ \"objects\": [\n { \"name\": \"A\",\n   \"components\": [ { \"type\": \"Nope\" } ] } ] }",
         {"Main.json:3", "'A'", "unknown component 'Nope'"}},
        {"unknown field",
         "{ \"objects\": [\n { \"name\": \"A\",\n \"components\": [\n { \"type\": \"Image\", \"fil\": 1 } ] "
         "} ] }",
         {"Main.json:4", "'A'", "Image.fil", "unknown field"}},
        {"wrong type",
         "{ \"objects\": [ { \"name\": \"A\", \"components\": [\n { \"type\": \"Image\",\n \"fillAmount\": "
         "\"full\" } ] } ] }",
         {"Main.json:3", "Image.fillAmount", "expected a number"}},
        {"broken reference",
         "{ \"objects\": [ { \"name\": \"A\", \"components\": [\n { \"type\": \"Button\", \"target\": "
         "\"Ghost\" } ] } ] }",
         {"Main.json:2", "Button.target", "no object 'Ghost'"}},
        {"unknown template",
         "{ \"objects\": [\n { \"name\": \"A\", \"template\": \"Missing\" } ] }",
         {"Main.json:2", "template", "Missing"}},
        {"unknown key",
         "{ \"objects\": [\n { \"name\": \"A\", \"colour\": 1 } ] }",
         {"Main.json:2", "colour", "unknown key"}},
        {"unknown top key that reads like a path",
         "{ \"objects\": [],\n \"a~b/c\": 1 }",
         {"Main.json:2", "a~b/c", "unknown key"}},
        {"path outside the data",
         "{ \"objects\": [\n { \"name\": \"A\", \"template\": \"../../etc/passwd\" } ] }",
         {"Main.json:2", "bad template name"}},
    };
    for (const Case& c : cases) {
        // The rows share one world, so a failed load must not stop the next one from reporting its
        // own error.
        std::string err = load(c.scene);
        for (const std::string& part : c.mustSay)
            EXPECT_NE(err.find(part), std::string::npos)
                << c.what << ": \"" << err << "\" lacks \"" << part << "\"";
    }
}

TEST_F(ContentTest, CheckReportsEveryBrokenFileAndAcceptsGoodOnes) {
    write("scenes/Main.json", R"({ "objects": [ { "name": "A" } ] })");
    write("scenes/Broken.json",
          R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })");
    write("templates/BadTemplate.json", R"({ "name": "T", "tag": 3 })");
    // Broken is not in build.json but is still reported, so the check covers scene files beyond
    // the build list. Scenes are reported before templates. Main and the Bar template from SetUp
    // are sound and add nothing.
    auto problems = lib->checkAll(world);
    // Guards the indexing below.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("Broken.json"), std::string::npos);
    EXPECT_NE(problems[1].find("BadTemplate.json"), std::string::npos);
}

TEST_F(ContentTest, ATemplateNamingSceneObjectsIsCheckedWhereItIsPlaced) {
    // Alone, "Hero" names nothing; inside Main, which holds a Hero, the copy is sound.
    write("templates/Strike.json",
          R"({ "name": "Strike", "components": [ { "type": "Button", "target": "Hero" } ] })");
    write("scenes/Main.json",
          R"({ "objects": [ { "name": "Hero" }, { "name": "S", "template": "Strike" } ] })");
    EXPECT_TRUE(lib->checkAll(world).empty());
    // With Hero gone, the placed copy has no target. Exactly one problem is expected, so the
    // template must not be reported a second time on its own.
    write("scenes/Main.json", R"({ "objects": [ { "name": "S", "template": "Strike" } ] })");
    auto problems = lib->checkAll(world);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Hero"), std::string::npos) << problems[0];
}

TEST_F(ContentTest, SceneNamesCannotReachOutsideTheDataFolder) {
    EXPECT_FALSE(ContentLibrary::isSafeName("../secret"));
    EXPECT_FALSE(ContentLibrary::isSafeName("a/b"));
    EXPECT_FALSE(ContentLibrary::isSafeName(""));
    EXPECT_TRUE(ContentLibrary::isSafeName("Lvl1"));
    std::string err;
    // The scene is made by hand so that the bad name reaches build() itself; build() must refuse
    // it with a message even when no caller has checked it.
    Scene scene(world, "../../etc/passwd", -1);
    EXPECT_FALSE(lib->build(scene, err));
    EXPECT_NE(err.find("bad scene name"), std::string::npos);
}

// One broken file at a time, each of a different kind: exactly one message naming it and its place.
TEST_F(ContentTest, EachBrokenDataFileIsNamedWithItsPlace) {
    // Nesting far past what any file needs; the reader stops at the depth cap.
    auto deep = [](const std::string& head) { return head + std::string(200000, '['); };
    struct Case {
        const char* file;
        std::string text;
        std::vector<const char*> says;
    } cases[] = {
        {"build.json", deep("{ \"scenes\": [\"Main\"],\n \"x\": "), {"build.json:2:", "nested deeper than"}},
        {"animators/Hero.json", deep("{\n \"states\": "), {"Hero.json:2:", "nested deeper than"}},
        {"dialogues/Talk.json", deep("{\n \"lines\": "), {"Talk.json:2:", "nested deeper than"}},
        {"scenes/Main.json", deep("{\n \"objects\": "), {"Main.json:2:", "nested deeper than"}},
        {"templates/Deep.json",
         deep("{ \"name\": \"Deep\",\n \"children\": "),
         {"Deep.json:2:", "nested deeper than"}},
        {"build.json", R"({ "scenes": ["Main", "../up"] })", {"build.json", "scenes"}},
        {"build.json", R"({ "scenes": ["Main", "Gone"] })", {"build.json", "Gone"}},
        {"animators/Hero.json",
         R"({ "states": [ { "name": "Idle" } ], "transitions": [ { "from": "Idle" } ] })",
         {"Hero.json", ":"}},
        {"animators/Hero.json", "{ \"states\": [ ", {"Hero.json:1:", "end of input"}},
        {"dialogues/Talk.json", R"({ "lines": [] })", {"Talk.json", "lines"}},
        {"dialogues/Talk.json",
         R"({ "lines": [ { "speaker": 3, "text": "hi" } ] })",
         {"Talk.json", "speaker"}},
        {"scenes/Main.json",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Animator", "controller": "Missing" } ] } ] })",
         {"Main.json", "object 'A'", "Animator.controller", "Missing.json"}},
        {"scenes/Main.json",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Animator", "controller": "../../x" } ] } ] })",
         {"Main.json", "object 'A'", "not a plain name"}},
        {"scenes/Main.json",
         R"({ "objects": [ { "name": "T", "components": [ { "type": "Flowchart", "script": "Nowhere" } ] } ] })",
         {"Main.json", "object 'T'", "Flowchart.script", "Nowhere.json"}},
        // A scene has one number: named twice, its second place would be a number nothing loads.
        {"build.json", "{ \"scenes\": [\"Main\",\n  \"Main\"] }", {"build.json:2:", "'Main' is named twice"}},
        // What a message quotes is printed whole, a NUL in it too, with the reason after it.
        {"scenes/Main.json",
         R"({ "objects": [ { "name": "T", "components": [ { "type": "Flowchart", "script": "Lvl1First\u0000x" } ] } ] })",
         {"Main.json", "object 'T'", "'Lvl1First\\x00x' is not a plain name"}},
        // The reader would take a NUL byte for the end and pass over what follows.
        {"dialogues/Talk.json",
         std::string("{ \"lines\": [ { \"text\": \"hi\" } ] }\n\0{ broken", 38),
         {"Talk.json:2:1:", "a NUL byte"}},
    };
    fs::create_directories(dir / "animators");
    fs::create_directories(dir / "dialogues");
    for (const Case& c : cases) {
        // A clean folder but for this one file.
        write("build.json", R"({ "scenes": ["Main"] })");
        write("scenes/Main.json", R"({ "objects": [ { "name": "A" } ] })");
        fs::remove_all(dir / "animators");
        fs::remove_all(dir / "dialogues");
        fs::remove(dir / "templates/Deep.json");
        fs::create_directories(dir / "animators");
        fs::create_directories(dir / "dialogues");
        write(c.file, c.text);
        ContentLibrary fresh(dir.string());
        World scratch;
        scratch.setDataDir(dir.string());
        auto problems = fresh.checkAll(scratch);
        ASSERT_EQ(problems.size(), 1u) << c.file << ": " << c.text.substr(0, 200) << "\n"
                                       << (problems.empty() ? "" : problems[0]);
        for (const char* s : c.says)
            EXPECT_NE(problems[0].find(s), std::string::npos) << problems[0];
        EXPECT_EQ(problems[0].find('\0'), std::string::npos) << "a message holds a NUL";
    }
}

// A data file above the limit is refused with its size and the limit before any of it is read;
// one that never ends (a device) is refused once it passes the limit.
TEST_F(ContentTest, ADataFileAboveTheSizeLimitIsRefusedBeforeItIsRead) {
    setMaxDataFileBytes(1000);
    write("scenes/Main.json",
          R"({ "objects": [ { "name": "A", "comment": ")" + std::string(2000, 'x') + "\" } ] }");
    const std::string size = std::to_string(fs::file_size(dir / "scenes/Main.json"));
    std::string error;
    EXPECT_FALSE(world.loadSceneNow("Main", error));
    EXPECT_NE(error.find("Main.json: is " + size + " bytes, more than a data file may hold (1000 bytes"),
              std::string::npos)
        << error;
    fs::create_directories(dir / "dialogues");
    fs::create_symlink("/dev/zero", dir / "dialogues" / "Endless.json");
    const DialogueLoadResult endless = loadDialogueScript((dir / "dialogues" / "Endless.json").string());
    EXPECT_FALSE(endless.ok());
    EXPECT_NE(endless.error.find("holds more than 1000 bytes"), std::string::npos) << endless.error;
    setMaxDataFileBytes(0);
    EXPECT_EQ(maxDataFileBytes(), kDefaultMaxDataFileBytes);
    EXPECT_TRUE(world.loadSceneNow("Main", error)) << error;
}

TEST(ScenarioFile, BadScenariosAreRefusedWithTheLine) {
    const std::string deep = "{ \"scene\": \"Main\",\n \"steps\": " + std::string(200000, '[');
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> mustSay;
    };
    const Case cases[] = {
        {"not an object", "[1]", {"run.json"}},
        {"unknown top key that reads like a path",
         "{ \"scene\": \"Main\",\n \"a~b/c\": 1 }",
         {"run.json:2", "a~b/c", "unknown key"}},
        {"unknown step",
         "{ \"scene\": \"Main\", \"steps\": [\n { \"at\": 1, \"dance\": 2 } ] }",
         {"run.json:2", "unknown step 'dance'"}},
        {"expectation of no path",
         "{ \"scene\": \"Main\", \"steps\": [\n { \"at\": 1, \"expect\": true } ] }",
         {"run.json:2", "\"expect\" needs a path"}},
        {"a starting store value beyond 32 bits",
         "{ \"scene\": \"Main\",\n \"store\": { \"Level\": 1,\n \"Coin\": 4294967296 } }",
         {"run.json:3", "'Coin'", "-2147483648 to 2147483647"}},
        {"a stored value below 32 bits",
         "{ \"scene\": \"Main\", \"steps\": [\n { \"at\": 1, \"set\": \"store.Coin\", \"value\": -2147483649 "
         "} ] }",
         {"run.json:2", "step 0", "-2147483648 to 2147483647"}},
        {"a stored value far beyond 32 bits",
         "{ \"scene\": \"Main\", \"steps\": [\n { \"at\": 1, \"set\": \"store.Coin\", \"value\": "
         "18446744073709551615 } ] }",
         {"run.json:2", "step 0", "-2147483648 to 2147483647"}},
        {"count that is no number",
         "{ \"scene\": \"Main\", \"steps\": [\n { \"at\": 1, \"expect\": \"log\", \"count\": \"2\" } ] }",
         {"run.json:2", "\"count\" needs a whole number"}},
        {"nested too deep", deep.c_str(), {"run.json:2:", "nested deeper than"}},
        // A key no keyboard sends would be pressed, and the scenario pass, testing nothing.
        {"a key that does not exist",
         "{ \"scene\": \"Main\", \"steps\": [\n { \"at\": 0, \"key\": \"Space\" },\n { \"at\": 1, \"key\": "
         "\"Spcae\" } ] }",
         {"run.json:3", "step 1", "'Spcae'", "key name"}},
        {"a key that is no name",
         "{ \"scene\": \"Main\", \"steps\": [\n { \"at\": 1, \"key\": 32 } ] }",
         {"run.json:2", "step 0", "key name"}},
    };
    World world;
    for (const Case& c : cases) {
        ScenarioRunner runner(world);
        std::string err;
        EXPECT_FALSE(runner.parse(c.text, "run.json", err)) << c.what;
        for (const std::string& part : c.mustSay)
            EXPECT_NE(err.find(part), std::string::npos)
                << c.what << ": \"" << err << "\" lacks \"" << part << "\"";
    }
}

TEST_F(ContentTest, ARegisteredPathReaderAnswersItsPrefixOnly) {
    write("scenes/Main.json", R"({ "objects": [ { "name": "A" } ] })");
    ScenarioRunner runner(world);
    std::vector<std::string> asked;
    runner.addPathReader("seen:", [&](World&, const std::string& rest, Json& v, std::string& err) {
        asked.push_back(rest);
        // The comma operator sets the message first and then returns false, which marks the read
        // as failed.
        if (rest == "broken") return err = "seen: nothing called 'broken'", false;
        // Stores the result of the comparison as a JSON boolean: true for "A", false for "B". The
        // return value below says only that the read worked, so "B" is a good read of a false
        // value.
        v = rest == "A";
        return true;
    });
    std::string err;
    ASSERT_TRUE(runner.parse(R"({ "scene": "Main", "steps": [
        { "at": 0, "expect": "seen:A", "is": true },
        { "at": 0, "expect": "seen:B", "is": true },
        { "at": 0, "expect": "seen:broken", "is": true },
        { "at": 0, "expect": "A.active", "is": true } ] })",
                             "run.json", err))
        << err;
    // A failed expectation is counted and the run goes on to the next step, so error stays empty
    // here. "seen:A" and "A.active" pass; "seen:B" fails by its value and "seen:broken" by the
    // reader's message.
    ScenarioResult r = runner.run();
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "B", "broken"}))
        << "the prefix is taken off; other paths stay";
    EXPECT_EQ(r.passed, 2);
    ASSERT_EQ(r.failed, 2);
    EXPECT_NE(r.failures[0].find("seen:B is false, expected true"), std::string::npos) << r.failures[0];
    EXPECT_NE(r.failures[1].find("seen: nothing called 'broken'"), std::string::npos) << r.failures[1];
}

// What a reader counts "since the last action" starts again before every step that acts, and
// never before an expectation; a reader's check refuses a bad path as the file is read, with the
// file and the step's line, before anything runs.
TEST_F(ContentTest, AReaderCountsSinceTheLastActionAndChecksItsPathsAsTheFileIsRead) {
    write("scenes/Main.json", R"({ "objects": [ { "name": "A" } ] })");
    int actions = 0;
    auto runnerFor = [&](ScenarioRunner& runner) {
        runner.addBeforeAction([&] { ++actions; });
        runner.addPathReader(
            "actions:", [&](World&, const std::string&, Json& v, std::string&) { return v = actions, true; },
            [](const std::string& rest, std::string& err) {
                return rest == "now" || (err = "actions: no '" + rest + "'", false);
            });
    };
    ScenarioRunner runner(world);
    runnerFor(runner);
    std::string err;
    ASSERT_TRUE(runner.parse(R"({ "scene": "Main", "steps": [
        { "at": 0, "expect": "actions:now", "is": 0 },
        { "at": 0, "set": "A.active", "value": true },
        { "at": 0, "expect": "actions:now", "is": 1 },
        { "at": 0.5, "expect": "actions:now", "is": 1 },
        { "at": 1, "wait": true },
        { "at": 1, "expect": "actions:now", "is": 2 } ] })",
                             "run.json", err))
        << err;
    ScenarioResult r = runner.run();
    EXPECT_TRUE(r.ok()) << r.error << (r.failures.empty() ? "" : r.failures[0]);
    EXPECT_EQ(r.passed, 4);
    EXPECT_EQ(actions, 2) << "the set and the wait";

    ScenarioRunner refusing(world);
    runnerFor(refusing);
    EXPECT_FALSE(
        refusing.parse("{ \"scene\": \"Main\", \"steps\": [\n { \"at\": 0, \"expect\": \"actions:now\" "
                       "},\n { \"at\": 1, \"expect\": \"actions:soon\", \"is\": 1 } ] }",
                       "run.json", err));
    EXPECT_NE(err.find("run.json:3: step 1: actions: no 'soon'"), std::string::npos) << err;
}

// A value set on the store by path is refused, not wrapped, when 32 bits cannot hold it.
TEST(ScenarioFile, StoreValuesOutside32BitsAreRefusedNotWrapped) {
    World world;
    // The casts widen to 64 bits before the arithmetic, because INT32_MAX + 1 would overflow in
    // int. The last value, 2.5, is in range but not whole, and gets the same message.
    for (Json v : {Json(int64_t{1} << 32), Json(int64_t{INT32_MAX} + 1), Json(int64_t{INT32_MIN} - 1),
                   Json(uint64_t{UINT64_MAX}), Json(2.5)}) {
        std::string err;
        EXPECT_FALSE(writePath(world, "store.Coin", v, err)) << v.dump();
        EXPECT_NE(err.find("-2147483648 to 2147483647"), std::string::npos) << err;
    }
    // None of the refused writes may leave a value behind, so Coin still reads as 0.
    EXPECT_EQ(world.store().getInt("Coin"), 0);
    std::string err;
    // Both ends of the range are allowed.
    for (int v : {INT32_MIN, INT32_MAX}) {
        EXPECT_TRUE(writePath(world, "store.Coin", v, err)) << err;
        EXPECT_EQ(world.store().getInt("Coin"), v);
    }
}

// The log escapes what its lines quote: a NUL in a script's name no longer cuts the line before
// its reason.
TEST_F(ContentTest, ALogLineQuotingANulIsKeptWhole) {
    world.log().setRecording(true);
    EXPECT_EQ(load(R"({ "objects": [ { "name": "T", "components": [
                          { "type": "Flowchart", "script": "Lvl1First\u0000x" } ] } ] })"),
              "");
    world.step(1.0f / 60);
    ASSERT_EQ(world.log().count("is not a plain name"), 1u);
    for (const LogEntry& e : world.log().entries()) {
        EXPECT_EQ(e.text.find('\0'), std::string::npos);
        if (e.text.find("plain name") != std::string::npos) {
            EXPECT_NE(e.text.find("script 'Lvl1First\\x00x' is not a plain name"), std::string::npos)
                << e.text;
        }
    }
}
