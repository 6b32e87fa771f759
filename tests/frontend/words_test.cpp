// Every word a player reads comes from the language files, never from code. The real frame draws
// each scene of the build order, as it opens and with each of its panels opened as the game opens
// them, then the window's own words over it: her bars, a blocked blow, a boss's name, every line
// of every dialogue, the notices, the advert, the settings' rows and the card asking to turn an
// upright screen. It does so in English, in French, and in a made-up language whose every
// sentence is marked, so a word typed into the code shows up in none. Whatever the interface
// draws is a sentence of that language with its values put in, a line of its story, a number, or
// a key's one character.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "app/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/content/Words.h"
#include "engine/core/ProcessValues.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/services/Store.h"
#include "frontend/frame/Frame.h"
#include "frontend/hud/Brush.h"
#include "frontend/picture/Picture.h"
#include "game/vocabulary/Events.h"
#include "tests/support/Panels.h"

namespace fs = std::filesystem;

namespace {

/// A window of 1280 x 720 (or upright) that draws nothing: the frame's interface is what counts.
class Headless : public fe::Platform {
  public:
    Headless() {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
    }
    ~Headless() override { ImGui::DestroyContext(); }
    bool upright = false;

    Size size() const override {
        Size s;
        s.width = s.pixelWidth = upright ? 720 : 1280;
        s.height = s.pixelHeight = upright ? 1280 : 720;
        return s;
    }
    double seconds() const override { return clock_ += 1.0 / 60; }
    void pollEvents(fe::PlatformEvents&) override {}
    void startInterfaceFrame() override {
        const Size s = size();
        ImGui::GetIO().DisplaySize = {float(s.width), float(s.height)};
        ImGui::GetIO().DeltaTime = 1.0f / 60;
    }
    void setFullScreen(bool) override {}
    void keepAwake(bool) override {}
    fe::AudioOut* audio() override { return nullptr; }
    fe::RenderThread::MakeCurrent contextMover() override {
        return [](bool) { return false; };
    }
    void uploadType() override {}
    void draw(fe::FramePlan&) override {}
    fe::Screenshot readScreen(int, int) override { return {}; }
    unsigned drawIntoTexture(const fe::ViewFrame&, int, int) override { return 0; }

  private:
    mutable double clock_ = 100;
};

/// What a language lets the interface say: its sentences (a value may stand for each thing in
/// braces) and the lines of its story.
class Sayable {
  public:
    Sayable(const std::string& dataDir, const eng::Words& words) {
        for (const auto& [key, sentence] : words.sentences())
            forms_.push_back({key, std::regex(pattern(sentence))});
        // The settings name each language as its own file names it.
        for (const std::string& code : eng::Words::available(dataDir))
            names_.insert(eng::Words::load(dataDir, code).name());
        for (const fs::directory_entry& f : fs::directory_iterator(fs::path(dataDir) / "dialogues")) {
            if (f.path().extension() != ".json") continue;
            auto script = eng::loadDialogueScript(f.path().string());
            if (!script.ok()) continue;
            for (size_t i = 0; i < script.script->lines.size(); ++i) {
                const eng::DialogueLine* own = words.line(f.path().stem().string(), i);
                const eng::DialogueLine& l = own ? *own : script.script->lines[i];
                story_.insert(l.speaker);
                story_.insert(l.text);
            }
        }
    }
    /// Where `text` may come from: the keys of the sentences it is, "story", "number" or "key";
    /// none when nowhere.
    std::vector<std::string> from(const std::string& text) const {
        std::vector<std::string> out;
        if (std::regex_match(text, std::regex("-?[0-9]+"))) out.push_back("number");
        if (text.size() == 1) out.push_back("key");
        if (story_.count(text)) out.push_back("story");
        if (names_.count(text)) out.push_back("language");
        for (const auto& [key, form] : forms_)
            if (std::regex_match(text, form)) out.push_back(key);
        return out;
    }

  private:
    static std::string pattern(const std::string& sentence) {
        std::string out;
        for (size_t i = 0; i < sentence.size(); ++i) {
            const size_t close = sentence[i] == '{' ? sentence.find('}', i) : std::string::npos;
            if (close != std::string::npos) {
                out += "(.+)";
                i = close;
            } else if (std::string("\\^$.|?*+()[]{}").find(sentence[i]) != std::string::npos) {
                out += std::string("\\") + sentence[i];
            } else {
                out += sentence[i];
            }
        }
        return out;
    }
    std::vector<std::pair<std::string, std::regex>> forms_;
    std::set<std::string> story_, names_;
};

/// A copy of the game's data with one more language, "xx", whose every sentence is English's in
/// guillemets, and no story of its own.
std::string dataWithMarkedLanguage() {
    const fs::path dir = fs::temp_directory_path() / ("rodaz_words_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(RODAZ_DATA_DIR, dir, fs::copy_options::recursive);
    const eng::Words english = eng::Words::load(RODAZ_DATA_DIR, "en");
    nlohmann::json words = nlohmann::json::object();
    for (const auto& [key, sentence] : english.sentences())
        words[key] = "\u00ab" + sentence + "\u00bb";
    std::ofstream(dir / "lang" / "xx.json")
        << nlohmann::json{{"language", "Marked"}, {"words", words}}.dump(1);
    return dir.string();
}

struct Heard {
    std::map<std::string, std::string> where; // each text drawn, and where first
    std::string now;
};

/// Runs a few frames, noting every text the interface draws.
void look(fe::Frame& frame, Heard& heard, const std::string& where, int frames = 2) {
    heard.now = where;
    for (int i = 0; i < frames; ++i)
        frame.run();
}

/// The frame's window own words: a blocked blow and a landed one, the notices, an advert of each
/// kind, every dialogue's every line, a boss's plate and the upright card, on the scene loaded.
void lookAtTheWindowsOwn(app::Runtime& rt, fe::Frame& frame, Headless& platform, Heard& heard,
                         const std::string& scene) {
    namespace ev = game::events;
    eng::World& world = rt.world;
    eng::GameObject* her = world.scene().findWithTag("Player");
    if (her) {
        world.atFrameStart([&world, her] {
            world.events().raise(ev::BlowBlocked{her});
            world.events().raise(ev::BlowLanded{her, 0.12f, false, {}});
        });
        look(frame, heard, scene + ": blows");
        // Beside each boss in turn, his plate shows.
        for (auto& o : world.scene().objects())
            if (o->activeInHierarchy() && !o->tag().empty() && o->tag() != "Player" &&
                o->getComponent<eng::Animator>())
                if (her->activeInHierarchy()) {
                    her->setPosition(o->position() + eng::Vec3{1.5f, 0, 0});
                    look(frame, heard, scene + ": beside " + o->path(), 1);
                }
    }
    for (auto* raise : {+[](eng::World& w) { w.events().raise(ev::LevelRecorded{3}); },
                        +[](eng::World& w) { w.events().raise(ev::LevelRecorded{8}); },
                        +[](eng::World& w) { w.events().raise(ev::ProgressErased{}); },
                        +[](eng::World& w) {
                            w.events().raise(ev::PurseChanged{"Coin", 100, 500});
                        }}) {
        world.atFrameStart([&world, raise] { raise(world); });
        look(frame, heard, scene + ": a notice", 20);
    }
    // Every line of every dialogue the scene holds.
    for (auto& o : world.scene().objects())
        if (auto* talk = o->getComponent<eng::Flowchart>()) {
            o->setActive(false);
            o->setActive(true);
            for (int line = 0; line < 12 && talk->isRunning(); ++line) {
                look(frame, heard, scene + ": " + talk->script + " line " + std::to_string(line), 1);
                talk->Advance();
            }
        }
    platform.upright = true;
    look(frame, heard, scene + " upright", 2);
    platform.upright = false;
    look(frame, heard, scene, 2);
}

void lookAtAdverts(app::Runtime& rt, fe::Frame& frame, Heard& heard) {
    rt.ads.initialize("words", true, nullptr);
    look(frame, heard, "adverts starting", 60);
    for (const char* placement : {"Rewarded_Android", "Rewarded_Revive", "Interstitial_Android"}) {
        rt.ads.load(placement, nullptr);
        look(frame, heard, "an advert loading", 120);
        rt.ads.show(placement, nullptr);
        look(frame, heard, std::string("the advert ") + placement, 30);
        rt.ads.finishShow(eng::AdsCompletion::Skipped);
        look(frame, heard, "an advert ended", 2);
    }
}

TEST(WordsShown, EveryTextTheInterfaceDrawsInEverySceneComesFromTheLanguageFiles) {
    const std::string marked = dataWithMarkedLanguage();
    for (const char* code : {"en", "fr", "xx"}) {
        SCOPED_TRACE(code);
        const std::string dataDir = std::string(code) == "xx" ? marked : RODAZ_DATA_DIR;
        std::string error;
        auto rt = app::Runtime::create({dataDir, ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        rt->world.log().setRecording(true);
        Headless platform;
        fe::FrameOptions options;
        options.uncapped = true;
        options.language = code;
        Heard heard;
        fe::Brush::shown = [&heard](std::string_view s) { heard.where.emplace(std::string(s), heard.now); };
        {
            ASSERT_TRUE(rt->world.loadSceneNow("NewMainMenu", error)) << error;
            fe::Frame frame(rt->world, platform, options);
            ASSERT_EQ(rt->world.words()->code(), code);
            lookAtAdverts(*rt, frame, heard);
            for (bool rich : {false, true})
                for (const std::string& name : rt->world.buildOrder()) {
                    rt->world.store().setInts({{"Coin", rich ? 100000 : 0},
                                               {"Level", rich ? 7 : 0},
                                               {"WhiteGem", rich ? 9 : 0},
                                               {"Health", rich ? 3 : 0}});
                    ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
                    look(frame, heard, name, 10);
                    std::vector<eng::GameObject*> hidden;
                    for (eng::GameObject* root : rt->world.scene().roots())
                        testkit::hiddenPanels(*root, hidden);
                    std::vector<std::string> panels;
                    for (eng::GameObject* o : hidden)
                        panels.push_back(o->path());
                    for (const std::string& path : panels) {
                        if (rt->world.sceneName() != name) {
                            ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
                        }
                        eng::GameObject* panel = rt->world.scene().find(path);
                        if (!panel) continue;
                        const int scenes = rt->world.scenesLoaded();
                        testkit::PanelOpened opened(panel);
                        testkit::openAsTheGameDoes(rt->world, panel, opened);
                        look(frame, heard, name + " with " + path, 2);
                        if (rt->world.scenesLoaded() != scenes) opened.forget();
                    }
                    if (!rich) {
                        if (rt->world.sceneName() != name) {
                            ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
                        }
                        lookAtTheWindowsOwn(*rt, frame, platform, heard, name);
                    }
                }
        }
        fe::Brush::shown = nullptr;
        eng::ProcessValues::instance().resetAll();

        const Sayable sayable(dataDir, *rt->world.words());
        std::set<std::string> keys;
        std::ostringstream strays;
        for (const auto& [text, where] : heard.where) {
            if (text.empty()) continue; // nothing to read
            const std::vector<std::string> from = sayable.from(text);
            if (from.empty()) strays << "  \"" << text << "\" (" << where << ")\n";
            keys.insert(from.begin(), from.end());
        }
        EXPECT_TRUE(strays.str().empty()) << "drawn, and in no language file of '" << code << "':\n"
                                          << strays.str();
        // It looked at enough to mean something: the bars, the blow, the notices, the advert, the
        // settings' rows, the upright card, the story and most of the scenes' words.
        for (const char* key :
             {"hud.health",        "hud.power",        "hud.block",      "notice.level_open",
              "notice.story_told", "notice.erased",    "notice.coins",   "advert.for_coins",
              "advert.for_revive", "advert.countdown", "settings.music", "settings.percent",
              "settings.language", "language",         "turn.title",     "death.try_again",
              "store.buy",         "levels.card",      "names.Bilu",     "story"})
            EXPECT_TRUE(keys.count(key)) << key << " was never drawn";
        EXPECT_GT(keys.size(), rt->world.words()->sentences().size() * 3 / 4) << "most words were seen";
        for (const eng::LogEntry& e : rt->world.log().entries())
            EXPECT_EQ(e.text.find("no sentence for"), std::string::npos) << e.text;
    }
    fs::remove_all(marked);
}

} // namespace

#endif
