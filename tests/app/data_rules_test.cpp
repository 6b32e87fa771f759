// `rodaz check` on a copy of the game's data with one level rule broken: exactly one message,
// naming the rule, the file and the object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "app/Runtime.h"
#include "engine/content/Json.h"

namespace {

namespace fs = std::filesystem;
using eng::Json;

// Reads the whole file before parsing; a file that cannot be opened gives the parser an empty
// text.
Json readJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
}

// Returns a reference into the list, so an edit through it changes the document. Only this list is
// searched, not the children of its objects. If the name is absent, the test is marked as failed
// and a shared dummy is returned, so the caller can carry on.
Json& objectNamed(Json& list, const std::string& name) {
    for (auto& o : list)
        if (o.value("name", "") == name) return o;
    ADD_FAILURE() << "no object " << name;
    static Json none;
    return none;
}

Json& componentOf(Json& o, const std::string& type) {
    for (auto& c : o["components"])
        if (c.value("type", "") == type) return c;
    ADD_FAILURE() << "no component " << type;
    static Json none;
    return none;
}

// One way to spoil the data: edit changes the parsed file in memory, and rule and where are texts
// the resulting message must contain.
struct Broken {
    const char* what;
    const char* file; // under data/
    std::function<void(Json&)> edit;
    const char* rule;
    const char* where; // the object named in the message, or "the scene"
};

// Builds an object with a single Button component and no key; a case that wants a key adds it.
Json button(const std::string& name, const std::string& target, const std::string& op) {
    return Json{
        {"name", name},
        {"components", Json::array({Json{{"type", "Button"}, {"target", target}, {"operation", op}}})}};
}

const Broken kCases[] = {
    {"a boss without its bar", "templates/Tani.json",
     [](Json& t) { componentOf(t, "EnemyHealth").erase("HealthBar"); },
     "every enemy with a health component links a bar", "object 'Tani'"},
    {"a level without the shared death screen", "scenes/Lvl1Interlude.json",
     [](Json& s) {
         auto& objs = s["objects"];
         // Erasing shifts the later objects down, so the index steps back to look at the same slot
         // again. At index 0 the unsigned value wraps round and ++i brings it back to 0.
         for (size_t i = 0; i < objs.size(); ++i)
             if (objs[i].value("name", "") == "DeathScreen") objs.erase(i--);
     },
     "every level scene uses the shared parts", "the scene"},
    {"a strike button outside the play layer", "scenes/Lvl8.json",
     [](Json& s) {
         Json b = button("SpareStrike", "Rodaz", "PlayerMovement.NormalAttack");
         // The key is set so that the case is about where the button sits, not about a missing key
         // path.
         b["components"][0]["key"] = "K";
         s["objects"].push_back(b);
     },
     "every control lies in the play layer", "object 'SpareStrike'"},
    {"a tenth button on one screen without a key", "scenes/Lvl6.json",
     [](Json& s) {
         Json menu{{"name", "Extras"}, {"active", false}, {"children", Json::array()}};
         // Adds B0 to B9; the expected message names B9, the tenth, by its path through the menu.
         for (int i = 0; i < 10; ++i)
             menu["children"].push_back(
                 button("B" + std::to_string(i), "LevelPanel", "ButtonsScript.OnPauseMenu"));
         s["objects"].push_back(menu);
     },
     "every button on screen has a key path", "object 'Extras/B9'"},
    {"a floor with a wall missing", "scenes/Lvl7.json",
     [](Json& s) {
         // The wall is a child of the floor, hence the nested lookup. It is switched off rather
         // than removed, and the message is expected to name the floor.
         objectNamed(objectNamed(s["objects"], "Floor")["children"], "WallEast")["active"] = false;
     },
     "every walkable floor is closed", "object 'Floor'"},
    {"a portal that never plays", "scenes/Lvl7.json",
     [](Json& s) {
         componentOf(objectNamed(s["objects"], "Portal"), "ParticleEffect")["playOnStart"] = false;
     },
     "every effect that a rule switches on can play", "object 'Portal'"},
    {"a soldier naming again the coin its template gives", "scenes/Lvl2.json",
     [](Json& s) {
         componentOf(objectNamed(s["objects"], "Squad3_2"), "SoldierAI")["CoinPrefab"] = "Coin25";
     },
     "a template copy says only what differs from its template", "object 'Squad3_2'"},
};

// If the runtime cannot be created, the failure is recorded here and the list comes back empty, so
// an empty list alone does not prove that the data was checked.
std::vector<std::string> check(const std::string& dataDir) {
    std::string error;
    auto rt = app::Runtime::create({dataDir, ":memory:", 1}, error);
    EXPECT_TRUE(rt) << error;
    return rt ? rt->content.checkAll(rt->world) : std::vector<std::string>{};
}

TEST(DataRules, TheGamesDataKeepsEveryRule) {
    // Each message becomes its own failure, so one run lists every broken rule.
    for (auto& m : check(RODAZ_DATA_DIR))
        ADD_FAILURE() << m;
}

TEST(DataRules, EachRuleBrokenOnceGivesOneClearMessage) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path work = fs::temp_directory_path() / ("rodaz_rules_" + std::to_string(::getpid()));
    for (const Broken& c : kCases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh copy; otherwise the previous case's broken file would add
        // its own message.
        fs::remove_all(work);
        fs::create_directories(work);
        fs::copy(RODAZ_DATA_DIR, work / "data", fs::copy_options::recursive);
        fs::path file = work / "data" / c.file;
        Json doc = readJson(file);
        c.edit(doc);
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before check() reads it.
        std::ofstream(file) << doc.dump(1);
        auto messages = check((work / "data").string());
        // An ASSERT leaves the test at once, which keeps messages[0] below from being read on an
        // empty list.
        ASSERT_EQ(messages.size(), 1u) << (messages.empty() ? "none" : messages[0] + " ...");
        const std::string& m = messages[0];
        EXPECT_NE(m.find(c.rule), std::string::npos) << m;
        EXPECT_NE(m.find(c.where), std::string::npos) << m;
        EXPECT_NE(m.find(".json"), std::string::npos) << m;
    }
    fs::remove_all(work);
}

// A level of its own whose soldiers repeat their template: each repeat is told once, and what
// differs (a place, a spot in the patrol, a lamp higher than the others) is not.
TEST(DataRules, ACopyThatRepeatsItsTemplateIsTold) {
    const fs::path work = fs::temp_directory_path() / ("rodaz_repeats_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(RODAZ_DATA_DIR, work / "data", fs::copy_options::recursive);
    fs::copy_file(fs::path(RODAZ_TEST_DIR) / "fixtures/scenes/RepeatingCopies.json",
                  work / "data/scenes/RepeatingCopies.json");
    Json order = readJson(work / "data/build.json");
    order["scenes"].push_back("RepeatingCopies"); // a level only when the build order has it
    std::ofstream(work / "data/build.json") << order.dump(1);
    auto messages = check((work / "data").string());
    fs::remove_all(work);
    const std::string rule = "a template copy says only what differs from its template";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"object 'Coined'", "SoldierAI.CoinPrefab is what template 'Soldier' gives"},
        {"object 'Lit2/Lamp'", "'Lit1' adds this child too"},
    };
    ASSERT_EQ(messages.size(), expected.size()) << (messages.empty() ? "none" : messages[0] + " ...");
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(messages[i].find("RepeatingCopies.json: " + expected[i].first + ": " + rule),
                  std::string::npos)
            << messages[i];
        EXPECT_NE(messages[i].find(expected[i].second), std::string::npos) << messages[i];
    }
}

} // namespace
