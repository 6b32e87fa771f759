// The editor's one line about each template: what a copy of it is, its base's parts included,
// and a clear word for a file that cannot be read or copies itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/content/Content.h"
#include "frontend/editor/EditSession.h"
#include "frontend/editor/TemplateSummary.h"

namespace fs = std::filesystem;

TEST(TemplateSummary, SaysWhatACopyIsFromItsOwnDataAndItsBases) {
    const fs::path dir = fs::temp_directory_path() / ("rodaz-summary-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "templates");
    const std::pair<const char*, const char*> files[] = {
        {"Guard", R"({"name": "Guard", "tag": "Enemy", "components": [
            {"type": "Animator", "controller": "Guard"},
            {"type": "NavAgent", "speed": 1.5},
            {"type": "SphereCollider", "isTrigger": true, "radius": 1},
            {"type": "EnemyHealth", "HealthBar": "Bar/Fill", "Health": 100},
            {"type": "GuardAI"}],
          "children": [{"name": "Bar"}]})"},
        {"Captain", R"({"template": "Guard", "comment": "Leads the guards.",
                        "components": [{"type": "EnemyHealth", "Health": 250.5}]})"},
        {"Hero",
         R"({"name": "Hero", "components": [{"type": "PlayerAttributes", "Health": 1, "HealthBar": ""},
                                                   {"type": "SphereCollider"}]})"},
        {"Stand", R"({"name": "Stand", "components": [{"type": "Animator"}]})"},
        {"Spark", R"({"name": "Spark", "components": [{"type": "ParticleEffect", "kind": "spark"},
                                                        {"type": "AutoDestroy"}]})"},
        {"Layer", R"({"name": "Layer", "children": [{"name": "A"}, {"name": "B"}]})"},
        {"Bare", R"({"name": "Bare"})"},
        {"Broken", "{\"name\": \"Broken\",\n  \"components\": [ }"},
        {"Looped", R"({"template": "Looped"})"},
        {"List", R"([1, 2])"},
    };
    for (const auto& [name, text] : files)
        std::ofstream(dir / "templates" / (std::string(name) + ".json")) << text;
    eng::ContentLibrary content(dir.string());
    const struct {
        const char* name;
        std::string line, comment;
    } cases[] = {
        {"Guard", "health 100, bar, navigation agent, GuardAI; tag Enemy", ""},
        // The base's parts, its health changed and its own comment.
        {"Captain", "health 250.5, bar, navigation agent, GuardAI; tag Enemy; a copy of Guard",
         "Leads the guards."},
        // A part that is more than its health keeps its name; an empty bar is none.
        {"Hero", "health 1, PlayerAttributes", ""},
        {"Spark", "spark effect, AutoDestroy", ""},
        {"Stand", "Animator", ""},
        {"Layer", "2 children", ""},
        {"Bare", "nothing in it", ""},
    };
    for (const auto& c : cases) {
        const ed::TemplateSummary s = ed::summarizeTemplate(content, c.name);
        EXPECT_EQ(s.line, c.line) << c.name;
        EXPECT_EQ(s.comment, c.comment) << c.name;
    }
    // Bad files are named with the place of the fault, and nothing breaks.
    const struct {
        const char* name;
        std::string says;
    } bad[] = {
        {"Broken", "Broken.json:2:"},
        {"Looped", "Looped.json: copies templates 8 deep, or copies itself"},
        {"List", "List.json:1: a template is one object"},
        {"Missing", "Missing.json"},
    };
    for (const auto& b : bad) {
        const std::string s = ed::summarizeTemplate(content, b.name).line;
        EXPECT_EQ(s.rfind("cannot be read: ", 0), 0u) << s;
        EXPECT_NE(s.find(b.says), std::string::npos) << s;
    }
    fs::remove_all(dir);
}

TEST(TemplateSummary, EveryTemplateOfTheGameHasALineOfItsOwn) {
    ed::EditSession edit(RODAZ_DATA_DIR);
    const std::vector<std::string> names = edit.templates();
    ASSERT_FALSE(names.empty());
    for (const std::string& t : names) {
        const std::string s = ed::summarizeTemplate(edit.content(), t).line;
        EXPECT_EQ(s.find("cannot be read"), std::string::npos) << t << ": " << s;
        EXPECT_NE(s, "nothing in it") << t;
    }
}
