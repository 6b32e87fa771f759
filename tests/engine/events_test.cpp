// Events as the engine tells them: every listener of a type hears each one raised, in the order
// they began listening, and nothing of another type; a listener that stops hears no more, even
// from inside a call or after the world is gone; and the engine's own events (a scene loaded, a
// dialogue line shown, a sound played) are raised where they happen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"

namespace {

struct Ping {
    int n = 0;
};
struct Pong {};

TEST(Events, EachListenerHearsItsOwnTypeInOrderUntilItStops) {
    eng::Events events;
    std::vector<std::string> heard;
    eng::Events::Listening a =
        events.listen<Ping>([&](const Ping& p) { heard.push_back("a" + std::to_string(p.n)); });
    eng::Events::Listening b =
        events.listen<Ping>([&](const Ping& p) { heard.push_back("b" + std::to_string(p.n)); });
    eng::Events::Listening c = events.listen<Pong>([&](const Pong&) { heard.push_back("pong"); });
    events.raise(Ping{1});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));
    a.reset();
    events.raise(Ping{2});
    events.raise(Pong{});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2", "pong"}));
    { eng::Events::Listening gone = std::move(b); }
    events.raise(Ping{3});
    EXPECT_EQ(heard.size(), 4u) << "a listening let go stops its listener";
}

TEST(Events, ListenersBegunOrStoppedInsideACallAreSafe) {
    eng::Events events;
    int late = 0, second = 0;
    bool begun = false;
    eng::Events::Listening added, other;
    other = events.listen<Ping>([&](const Ping&) { ++second; });
    eng::Events::Listening first = events.listen<Ping>([&](const Ping&) {
        other.reset(); // stops one still to be called
        if (!begun) begun = true, added = events.listen<Ping>([&](const Ping&) { ++late; });
    });
    events.raise(Ping{});
    EXPECT_EQ(second, 1) << "it was called before the first";
    EXPECT_EQ(late, 0) << "one begun inside a call hears the next event";
    events.raise(Ping{});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 1);
}

TEST(Events, AStoppedListenerIsLetGoAndAListeningOutlivesItsEvents) {
    auto token = std::make_shared<int>(0);
    eng::Events::Listening kept;
    {
        eng::Events events;
        eng::Events::Listening l = events.listen<Ping>([token](const Ping&) { ++*token; });
        EXPECT_EQ(token.use_count(), 2);
        l.reset();
        kept = events.listen<Pong>([](const Pong&) {}); // the next listen lets the stopped one go
        EXPECT_EQ(token.use_count(), 1) << "a stopped listener still held what it captured";
    }
    kept.reset(); // its events are gone: nothing to reach
    EXPECT_EQ(*token, 0);
}

TEST(Events, TheEngineTellsOfSceneLoadsAndSoundsPlayed) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    std::vector<std::string> loaded, sounds;
    auto l = rt->world.events().listen<eng::SceneLoaded>([&](const eng::SceneLoaded& e) {
        EXPECT_EQ(rt->world.scene().objects().size(), 0u) << "told before the scene is built";
        loaded.push_back(e.name);
    });
    auto s = rt->world.events().listen<eng::SoundPlayed>(
        [&](const eng::SoundPlayed& e) { sounds.push_back(e.clip); });
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl1", error)) << error;
    EXPECT_EQ(loaded, std::vector<std::string>{"Lvl1"});
    eng::GameObject* o = rt->world.scene().createObject("Bell");
    o->addComponent<eng::AudioSource>()->playOneShot({"Ring"});
    EXPECT_EQ(sounds, std::vector<std::string>{"Ring"});
    EXPECT_FALSE(rt->world.loadSceneNow("NoSuchScene", error));
    EXPECT_EQ(loaded.size(), 2u) << "a load that fails was still begun";
}

} // namespace
