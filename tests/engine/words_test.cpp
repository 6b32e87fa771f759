// The interface's words: keys and whole sentences per language, values put in by name, English
// behind every other language, the forms the game writes shown in the player's language, the
// story's copies, and files that are damaged or incomplete told with their place while the game
// goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Words.h"

namespace fs = std::filesystem;

namespace {

/// A data folder of its own with the files given (path under it, text).
struct Data {
    fs::path dir;
    explicit Data(const std::vector<std::pair<std::string, std::string>>& files) {
        dir = fs::temp_directory_path() / ("rodaz_words_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        for (const auto& [path, text] : files) {
            fs::create_directories((dir / path).parent_path());
            std::ofstream(dir / path) << text;
        }
    }
    ~Data() { fs::remove_all(dir); }
    std::string path() const { return dir.string(); }
};

const char* kEnglish = R"({
  "language": "English",
  "words": {
    "main.play": "Play",
    "notice.level_open": "Level {n} is open",
    "notice.two": "{a} then {b}",
    "written.cost": "Cost : {n}",
    "written.count": "x{n}"
  }
})";

TEST(Words, ASentenceTakesItsValuesByNameAndALanguageStandsOnEnglish) {
    Data data({{"lang/en.json", kEnglish}, {"lang/fr.json", R"({"language": "Français", "words": {
                   "main.play": "Jouer", "notice.level_open": "Le niveau {n} est ouvert",
                   "notice.two": "{b} après {a}", "written.cost": "Prix : {n}", "written.count": "x{n}"}})"}});
    const eng::Words fr = eng::Words::load(data.path(), "fr");
    EXPECT_TRUE(fr.problems().empty());
    EXPECT_EQ(fr.code(), "fr");
    EXPECT_EQ(fr.name(), "Français");
    EXPECT_EQ(fr.say("main.play"), "Jouer");
    EXPECT_EQ(fr.say("notice.level_open", {{"n", "4"}}), "Le niveau 4 est ouvert");
    EXPECT_EQ(fr.say("notice.two", {{"a", "1"}, {"b", "2"}}), "2 après 1") << "each value by its name";
    // A scene's label: a key and the values after it; a form the game writes; a number.
    struct Case {
        const char* label;
        const char* shown;
    } cases[] = {
        {"main.play", "Jouer"},
        {"notice.level_open n=3", "Le niveau 3 est ouvert"},
        {"Cost : 100", "Prix : 100"},
        {"x12", "x12"},
        {"250", "250"},
        {"-7", "-7"},
        {"", ""},
        {"Some words", "Some words"},           // not a key: shown as written (rodaz check refuses it)
        {"main.play extra", "main.play extra"}, // what follows a key must be name=value
    };
    for (const Case& c : cases)
        EXPECT_EQ(fr.show(c.label), c.shown) << c.label;
}

TEST(Words, AMissingSentenceShowsEnglishsOrTheKeyAndIsToldOnce) {
    Data data({{"lang/en.json", kEnglish}, {"lang/fr.json", R"({"language": "Français", "words": {}})"}});
    eng::Words fr = eng::Words::load(data.path(), "fr");
    std::vector<std::string> told;
    fr.setTeller([&](const std::string& s) { told.push_back(s); });
    EXPECT_EQ(fr.say("main.play"), "Play");
    EXPECT_EQ(fr.say("main.play"), "Play");
    EXPECT_EQ(fr.say("no.such"), "no.such");
    EXPECT_EQ(fr.say("notice.level_open"), "Level {n} is open") << "a value not given shows its name";
    // main.play and notice.level_open fall back to English, no.such to its key; the value missing.
    ASSERT_EQ(told.size(), 4u) << "each fault told once";
    EXPECT_NE(told[0].find("lang/fr.json"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("'main.play'"), std::string::npos) << told[0];
    EXPECT_NE(told[1].find("'no.such'"), std::string::npos) << told[1];
    EXPECT_NE(told[2].find("'notice.level_open'"), std::string::npos) << told[2];
    EXPECT_NE(told[3].find("{n}"), std::string::npos) << told[3];
    // A language with no file is English.
    EXPECT_EQ(eng::Words::load(data.path(), "de").code(), "en");
    EXPECT_EQ(eng::Words::load(data.path(), "../en").code(), "en") << "a code is a name, never a path";
}

TEST(Words, ADamagedFileIsToldWithItsPlaceAndWhatCouldBeReadIsKept) {
    struct Case {
        const char* what;
        const char* text;
        const char* told; // a part of the message
    } cases[] = {
        {"cut short", "{\"language\": \"Français\", \"words\": {\"main.play\": \"Jo", "fr.json:1:"},
        {"not an object", "[1, 2]", "expected an object"},
        {"a sentence that is not text", "{\"language\": \"Français\",\n \"words\": {\n \"main.play\": 7}}",
         "fr.json:3"},
        {"a key that is no key", "{\"language\": \"Français\", \"words\": {\"Play\": \"Jouer\"}}",
         "not a key"},
        {"no name", "{\"words\": {}}", "language"},
        {"a field unknown", "{\"language\": \"x\", \"words\": {}, \"wrods\": {}}", "unknown field"},
    };
    for (const Case& c : cases) {
        Data data({{"lang/en.json", kEnglish}, {"lang/fr.json", c.text}});
        eng::Words fr = eng::Words::load(data.path(), "fr");
        ASSERT_EQ(fr.problems().size(), 1u) << c.what;
        EXPECT_NE(fr.problems()[0].find(c.told), std::string::npos) << c.what << ": " << fr.problems()[0];
        EXPECT_EQ(fr.say("main.play"), "Play") << c.what << ": English stands in";
    }
}

TEST(Words, TheEnvironmentsLocaleChoosesALanguageThereIsElseEnglish) {
    Data data({{"lang/en.json", kEnglish}, {"lang/fr.json", R"({"language": "Français", "words": {}})"}});
    struct Case {
        const char *all, *messages, *lang, *code;
    } cases[] = {
        {"", "", "fr_FR.UTF-8", "fr"},
        {"", "", "fr", "fr"},
        {"", "", "de_DE.UTF-8", "en"},
        {"", "", "C", "en"},
        {"", "", "", "en"},
        {"", "fr_CA", "en_GB", "fr"},
        {"C.UTF-8", "fr_FR", "fr_FR", "en"},
        {"", "", "../../etc", "en"},
    };
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i)
        if ((had[i] = std::getenv(vars[i]))) saved[i] = std::getenv(vars[i]);
    for (const Case& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i)
            ::setenv(vars[i], values[i], 1);
        EXPECT_EQ(eng::Words::fromEnvironment(data.path()), c.code)
            << "LC_ALL=" << c.all << " LC_MESSAGES=" << c.messages << " LANG=" << c.lang;
    }
    for (int i = 0; i < 3; ++i)
        had[i] ? ::setenv(vars[i], saved[i].c_str(), 1) : ::unsetenv(vars[i]);
}

TEST(Words, TheStorysCopyShowsItsLinesAndItsCharactersAreBaked) {
    Data data({{"lang/en.json", kEnglish},
               {"lang/fr.json", R"({"language": "Français", "words": {"main.play": "Jouer"}})"},
               {"dialogues/Talk.json", R"({"lines": [{"speaker": "Old Scout", "text": "Two banners."}]})"},
               {"dialogues/fr/Talk.json",
                R"({"lines": [{"speaker": "Vieil éclaireur", "text": "Deux bannières…"}]})"}});
    const eng::Words fr = eng::Words::load(data.path(), "fr");
    ASSERT_TRUE(fr.line("Talk", 0));
    EXPECT_EQ(fr.line("Talk", 0)->speaker, "Vieil éclaireur");
    EXPECT_EQ(fr.line("Talk", 1), nullptr) << "past the copy's lines the original stands";
    EXPECT_EQ(fr.line("Other", 0), nullptr);
    EXPECT_EQ(eng::Words::load(data.path(), "en").line("Talk", 0), nullptr) << "English is the story itself";
    const std::vector<char32_t> glyphs = fr.characters();
    for (char32_t c : {char32_t(U'é'), char32_t(U'…'), char32_t(U'è'), char32_t(U'A')})
        EXPECT_NE(std::find(glyphs.begin(), glyphs.end(), c), glyphs.end()) << unsigned(c);
}

TEST(Words, CheckFindsWhatALanguageLacksOrHasTooMuchAndLabelsThatAreNoKeys) {
    Data data({{"lang/en.json", kEnglish},
               {"lang/fr.json", R"({"language": "Français", "words": {
                   "main.play": "Jouer", "notice.level_open": "Le niveau est ouvert",
                   "notice.two": "{a} {b}", "written.cost": "Prix : {n}", "extra.key": "En trop"}})"},
               {"dialogues/Talk.json", R"({"lines": [{"text": "One."}, {"text": "Two."}]})"},
               {"dialogues/fr/Talk.json", R"({"lines": [{"text": "Un."}]})"},
               {"dialogues/fr/Gone.json", R"({"lines": [{"text": "Rien."}]})"}});
    const std::vector<std::string> problems = eng::Words::check(data.path());
    auto said = [&](const std::string& part) {
        for (const std::string& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(said("no sentence for 'written.count'")) << "a key English has";
    EXPECT_TRUE(said("'notice.level_open' takes other values")) << "a sentence that lost its {n}";
    EXPECT_TRUE(said("'extra.key' is not an English key"));
    EXPECT_TRUE(said("1 lines where")) << "a copy with fewer lines";
    EXPECT_TRUE(said("Gone.json")) << "a copy of no dialogue";
    EXPECT_EQ(problems.size(), 5u);

    const eng::Words en = eng::Words::load(data.path(), "en"), fr = eng::Words::load(data.path(), "fr");
    const std::vector<const eng::Words*> both{&en, &fr};
    EXPECT_EQ(eng::Words::labelProblem("main.play", both), "");
    EXPECT_EQ(eng::Words::labelProblem("250", both), "");
    EXPECT_EQ(eng::Words::labelProblem("Cost : 100", both), "") << "a form the game writes";
    EXPECT_EQ(eng::Words::labelProblem("notice.two a=1 b=2", both), "");
    EXPECT_NE(eng::Words::labelProblem("Play", both).find("not a key"), std::string::npos);
    EXPECT_NE(eng::Words::labelProblem("main.pley", both).find("no sentence for 'main.pley'"),
              std::string::npos);
    EXPECT_NE(eng::Words::labelProblem("written.count n=1", both).find("fr.json"), std::string::npos)
        << "a key one language lacks";
    EXPECT_NE(eng::Words::labelProblem("notice.two a=1", both).find("takes a, b"), std::string::npos);
}

} // namespace
