// What the player hears: the window's own cues, answered from the game's events (every event
// of level 1 as the bot plays it, each family in its own voice, the store's purchases and
// rewards), one sound a blow, that listening changes nothing in the game, and, under SDL's disk audio driver,
// the samples a real window writes while a recorded run of level 1 plays: coin, hit, block, button and the
// music.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Store.h"
#include "frontend/picture/EventLog.h"
#include "frontend/picture/Picture.h"
#include "frontend/sound/Mixer.h"
#include "frontend/sound/SoundCues.h"
#include "frontend/sound/Synth.h"
#include "game/GameTypes.h"

namespace fs = std::filesystem;
using fe::Cue;

namespace {

const std::string kBin = RODAZ_BIN;

/// The amplitude of the `hz` component of `n` samples from `x`, under a Hann window (Goertzel).
float toneAmplitude(const float* x, int n, float hz, int rate) {
    const double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0, windowSum = 0;
    for (int i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1));
        const double s0 = x[i] * hann + c * s1 - s2;
        s2 = s1, s1 = s0;
        windowSum += hann;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return static_cast<float>(2 * std::sqrt(std::max(0.0, power)) / windowSum);
}

/// The loudest the tone gets anywhere in the samples, looked at in short windows.
float loudestTone(const std::vector<float>& x, float hz, int rate) {
    const int n = 2048;
    float best = 0;
    for (size_t at = 0; at + n <= x.size(); at += n / 2)
        best = std::max(best, toneAmplitude(&x[at], n, hz, rate));
    return best;
}

const std::map<Cue, const char*> kNames = {{Cue::Coin, "coin"},        {Cue::Hit, "hit"},
                                           {Cue::Fall, "fall"},        {Cue::Block, "block"},
                                           {Cue::Button, "button"},    {Cue::Purchase, "purchase"},
                                           {Cue::Reward, "reward"},    {Cue::LevelComplete, "level complete"},
                                           {Cue::Dialogue, "dialogue"}};

/// The bot plays level 1 to its end, a frame at a time; `look` sees each frame's events and
/// picture after its step (null when not listening: no events are kept, no picture built).
template <class Look> uint64_t playLevelOne(bool listen, Look look) {
    game::resetProcessValues(); // as a fresh start of the game: the tour not yet seen
    std::string error;
    auto rt = app::Runtime::create({app::defaultDataDir(), ":memory:", 1}, error);
    EXPECT_TRUE(rt) << error;
    if (!rt || !rt->world.loadSceneNow("Lvl1", error)) return ADD_FAILURE() << error, 0;
    eng::PlayerInput input(rt->world, &rt->ads);
    app::Bot bot(rt->world, input, rt->ads, 1);
    bot.newScene();
    std::optional<pic::EventLog> events;
    if (listen) events.emplace(rt->world);
    for (int f = 0; f < 90 * 60 && rt->world.sceneName() == "Lvl1"; ++f) {
        bot.think();
        rt->world.step(1.0f / 60);
        if (!listen) continue;
        look(*events, pic::buildPicture(rt->world, {1280, 720}));
        events->clear();
    }
    EXPECT_EQ(rt->world.sceneName(), "Lvl1Interlude") << "the bot did not finish level 1";
    return eng::stateHash(rt->world);
}

TEST(SoundCues, LevelOneSoundsEveryEventAndChangesNothing) {
    std::map<Cue, int> heard;
    std::set<int> hitVoices, fallVoices;
    std::set<fe::Music::Mood> moods;
    int fightFrames = 0, frames = 0;
    fe::SoundCues cues;
    const uint64_t listened = playLevelOne(true, [&](const pic::EventLog& events, const pic::Picture& shown) {
        for (auto h : cues.observe(events, shown)) {
            ++heard[h.cue];
            if (h.cue == Cue::Hit) hitVoices.insert(h.voice);
            if (h.cue == Cue::Fall) fallVoices.insert(h.voice);
        }
        moods.insert(cues.mood());
        fightFrames += cues.fight() > 0;
        ++frames;
    });
    for (Cue c : {Cue::Coin, Cue::Hit, Cue::Fall, Cue::Block, Cue::Button, Cue::Dialogue, Cue::LevelComplete})
        EXPECT_GT(heard[c], 0) << "no " << kNames.at(c) << " in level 1";
    EXPECT_EQ(heard[Cue::LevelComplete], 1);
    EXPECT_EQ(heard[Cue::Purchase], 0) << "nothing is bought in a level";
    // Soldiers and the two bosses each in their own voice; every soldier falls, so do the bosses.
    EXPECT_GE(hitVoices.size(), 3u);
    EXPECT_GE(fallVoices.size(), 2u);
    EXPECT_GE(heard[Cue::Fall], 4);
    EXPECT_TRUE(moods.count(fe::Music::Mood::Level));
    EXPECT_GT(fightFrames, 60) << "the fights drive the music";
    EXPECT_LT(fightFrames, frames * 3 / 4) << "and the walks between them do not";

    const uint64_t unheard = playLevelOne(false, [](const pic::EventLog&, const pic::Picture&) {});
    EXPECT_EQ(listened, unheard) << "listening changed the game";
}

TEST(SoundCues, EachOfTheGamesEventsGetsItsSoundOnAMenuAndInALevel) {
    namespace ev = game::events;
    std::string error;
    auto rt = app::Runtime::create({app::defaultDataDir(), ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    struct Case {
        const char* what;
        std::function<void(eng::World&)> raise;
        std::vector<Cue> onMenu, inLevel;
    };
    const std::vector<Case> cases = {
        {"a purchase",
         [](eng::World& w) {
             w.events().raise(ev::ItemBought{"Health", 1, 400});
         },
         {Cue::Purchase},
         {Cue::Purchase}},
        {"coins",
         [](eng::World& w) {
             w.events().raise(ev::PurseChanged{"Coin", 400, 450});
         },
         {Cue::Reward},
         {Cue::Coin}},
        {"a refill given",
         [](eng::World& w) {
             w.events().raise(ev::PurseChanged{"Mana", 1, 2});
         },
         {Cue::Reward},
         {}},
        {"a refill used",
         [](eng::World& w) {
             w.events().raise(ev::PurseChanged{"Mana", 2, 1});
         },
         {},
         {}},
        {"a finished level",
         [](eng::World& w) { w.events().raise(ev::LevelRecorded{1}); },
         {Cue::LevelComplete},
         {Cue::LevelComplete}},
        {"nothing", [](eng::World&) {}, {}, {}},
        {"an erase", [](eng::World& w) { w.events().raise(ev::ProgressErased{}); }, {}, {}},
    };
    for (const char* scene : {"NewMainMenu", "Lvl1"}) {
        ASSERT_TRUE(rt->world.loadSceneNow(scene, error)) << error;
        rt->world.step(1.0f / 60);
        const pic::Picture shown = pic::buildPicture(rt->world, {1280, 720});
        pic::EventLog events(rt->world);
        fe::SoundCues cues;
        const bool level = std::string(scene) == "Lvl1";
        for (const Case& c : cases) {
            c.raise(rt->world);
            std::vector<Cue> got;
            for (auto h : cues.observe(events, shown))
                got.push_back(h.cue);
            EXPECT_EQ(got, level ? c.inLevel : c.onMenu) << c.what << " in " << scene;
            events.clear();
        }
    }
}

TEST(SoundCues, ABlowOnHerSoundsInTheVoiceOfTheFamilyThatStruck) {
    namespace ev = game::events;
    std::string error;
    auto rt = app::Runtime::create({app::defaultDataDir(), ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("ArenaHeroine", error)) << error;
    rt->world.step(1.0f / 60);
    const pic::Picture shown = pic::buildPicture(rt->world, {1280, 720});
    pic::EventLog events(rt->world);
    fe::SoundCues cues;
    eng::Scene& scene = rt->world.scene();
    eng::GameObject* her = scene.find("Rodaz");
    struct Case {
        const char* striker; // null: the game named nobody
        int voice;
    };
    for (const Case& c : {Case{"Dummy1", fe::SoundCues::voiceOf("BadEnemy")},
                          Case{"Brute", fe::SoundCues::voiceOf("Enemy")}, Case{nullptr, 0}}) {
        rt->world.events().raise(
            ev::BlowLanded{her, 0.05f, false, c.striker ? scene.find(c.striker) : nullptr});
        const auto heard = cues.observe(events, shown);
        ASSERT_EQ(heard.size(), 1u) << (c.striker ? c.striker : "nobody");
        EXPECT_EQ(heard[0].cue, Cue::Hit);
        EXPECT_EQ(heard[0].voice, c.voice) << (c.striker ? c.striker : "nobody");
        events.clear();
    }
    EXPECT_NE(fe::SoundCues::voiceOf("BadEnemy"), fe::SoundCues::voiceOf("Enemy"))
        << "two families, two voices";
}

TEST(Synth, EachCueCarriesItsOwnToneAboveTheMusic) {
    const int rate = 44100;
    for (auto [cue, name] : kNames) {
        const auto clip = fe::synthesizeCue(cue, 0, rate);
        ASSERT_FALSE(clip.empty()) << name;
        for (float v : clip)
            ASSERT_LE(std::fabs(v), 1.0f) << name;
        EXPECT_GT(loudestTone(clip, fe::cueSignatureHz(cue), rate), 0.1f) << name;
        for (auto [other, otherName] : kNames)
            if (other != cue) {
                EXPECT_LT(loudestTone(clip, fe::cueSignatureHz(other), rate), 0.03f)
                    << name << " sounds like " << otherName;
            }
    }
    EXPECT_NE(fe::synthesizeCue(Cue::Hit, 0, rate), fe::synthesizeCue(Cue::Hit, 5, rate))
        << "a boss's blow is not a soldier's";
    // Ten seconds of each music, in and out of a fight: audible, and clear of every cue's tone.
    for (auto mood : {fe::Music::Mood::Menu, fe::Music::Mood::Level})
        for (float fight : {0.0f, 1.0f}) {
            fe::Music music(rate);
            std::vector<float> out(10 * rate, 0.0f);
            music.render(out.data(), static_cast<int>(out.size()), mood, fight, 1);
            double energy = 0;
            for (float v : out)
                energy += v * v;
            EXPECT_GT(std::sqrt(energy / out.size()), 0.03) << "music " << int(mood) << " " << fight;
            for (auto [cue, name] : kNames)
                EXPECT_LT(loudestTone(out, fe::cueSignatureHz(cue), rate), 0.01f) << "music over " << name;
        }
}

TEST(Mixer, TheLoudestMomentOfTheCampaignStaysUnderMinusOneDecibel) {
    // The whole story as the bot plays it, mixed as the window mixes it: every clip the game
    // plays and every cue its events call for, over the music, a frame's worth of samples a
    // frame. Once through the limiter, once only clamped to full scale.
    game::resetProcessValues();
    std::string error;
    auto rt = app::Runtime::create({app::defaultDataDir(), ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow(rt->world.buildOrder()[0], error)) << error;
    eng::PlayerInput input(rt->world, &rt->ads);
    app::Bot bot(rt->world, input, rt->ads, 1);
    bot.newScene();
    pic::EventLog events(rt->world);
    fe::SoundCues cues;
    const int rate = 44100, perFrame = rate / 60;
    fe::Mixer limited(rate), clamped(rate);
    clamped.limit = false;
    std::vector<float> a(perFrame), b(perFrame);
    float peak = 0, peakBefore = 0;
    double loudestAt = 0, quiet = 0, quietBefore = 0;
    size_t over = 0;
    int calm = 0; // frames in a row the mix has stayed well under the ceiling
    int loads = rt->world.scenesLoaded();
    for (int f = 0; f < 40 * 60 * 60 && rt->world.sceneName() != "Credits"; ++f) {
        bot.think();
        rt->world.step(1.0f / 60);
        if (rt->world.scenesLoaded() != loads) {
            loads = rt->world.scenesLoaded();
            bot.newScene();
        }
        const pic::Picture shown = pic::buildPicture(rt->world, {1280, 720});
        for (fe::Mixer* m : {&limited, &clamped}) {
            events.each<eng::SoundPlayed>(
                [&](const eng::SoundPlayed& s) { m->play(s.clip, s.volume, s.pitch); });
        }
        for (const auto& heard : cues.observe(events, shown)) {
            limited.play(heard.cue, heard.voice);
            clamped.play(heard.cue, heard.voice);
        }
        limited.setMusic(cues.mood(), cues.fight());
        clamped.setMusic(cues.mood(), cues.fight());
        events.clear();
        limited.mix(a.data(), perFrame);
        clamped.mix(b.data(), perFrame);
        float framePeak = 0;
        double e = 0, eBefore = 0;
        for (int i = 0; i < perFrame; ++i) {
            peak = std::max(peak, std::fabs(a[i]));
            framePeak = std::max(framePeak, std::fabs(b[i]));
            over += std::fabs(b[i]) > fe::Limiter::kCeiling;
            e += double(a[i]) * a[i];
            eBefore += double(b[i]) * b[i];
        }
        if (framePeak > peakBefore) {
            peakBefore = framePeak;
            loudestAt = rt->world.time().realtime;
        }
        calm = framePeak < 0.7f * fe::Limiter::kCeiling ? calm + 1 : 0;
        if (calm > 15) { // the limiter has let go since the last loud moment
            quiet += e;
            quietBefore += eBefore;
        }
    }
    EXPECT_EQ(rt->world.sceneName(), "Credits") << "the bot did not finish the story";
    EXPECT_GT(peakBefore, fe::Limiter::kCeiling) << "the campaign's loudest moment, " << loudestAt
                                                 << " s in, would pass -1 dBFS (" << over << " samples did)";
    EXPECT_LE(peak, fe::Limiter::kCeiling) << "no sample beyond -1 dBFS";
    ASSERT_GT(quietBefore, 0);
    EXPECT_NEAR(quiet / quietBefore, 1, 0.01) << "away from the loud moments the mix is as it was";
}

TEST(Sound, AWindowPlayingLevelOneWritesEveryEventAndTheMusic) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window's sound is not tested";
    const fs::path dir = fs::temp_directory_path() / ("rodaz_sound_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string rec = (dir / "run.json").string(), raw = (dir / "out.raw").string();
    ASSERT_EQ(
        std::system(
            (kBin + " autoplay --from Lvl1 --until Lvl1Interlude --record " + rec + " >/dev/null").c_str()),
        0);
    // 27 s of level 1: the first fights, their blocks and blows, and the first coin picked up.
    const std::string play = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw + " xvfb-run -a -n " +
                             std::to_string(100 + ::getpid() % 800) + " -s '-screen 0 640x360x24' " + kBin +
                             " play --replay " + rec + " --frames 1620 >" + (dir / "out.log").string() +
                             " 2>&1";
    int status = -1;
    for (int attempt = 0; attempt < 3 && status != 0; ++attempt)
        status = std::system(play.c_str());
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples((fs::exists(raw) ? fs::file_size(raw) : 0) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    std::ifstream logFile(dir / "out.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << log;
    const int rate = 44100;
    ASSERT_GT(samples.size(), size_t(20 * rate)) << "the disk driver wrote too little";

    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, fe::Limiter::kCeiling) << "the window's mix stays under -1 dBFS";
    for (Cue c : {Cue::Coin, Cue::Hit, Cue::Block, Cue::Button})
        EXPECT_GT(loudestTone(samples, fe::cueSignatureHz(c), rate), 0.05f)
            << "no " << kNames.at(c) << " heard";
    // Blows and drums spread a little over every tone; a cue that did not sound stays far below.
    EXPECT_LT(loudestTone(samples, fe::cueSignatureHz(Cue::LevelComplete), rate), 0.03f)
        << "the level is not over 27 s in";
    // The music plays all the way: no quarter second after the first is silent.
    int silent = 0, windows = 0;
    for (size_t at = rate; at + rate / 4 <= samples.size(); at += rate / 4, ++windows) {
        double energy = 0;
        for (size_t i = at; i < at + rate / 4; ++i)
            energy += samples[i] * samples[i];
        silent += std::sqrt(energy / (rate / 4)) < 0.01;
    }
    EXPECT_EQ(silent, 0) << "of " << windows << " quarter seconds";
}

} // namespace

#else
TEST(Frontend, Sound) {
    GTEST_SKIP() << "this build has no window";
}
#endif
