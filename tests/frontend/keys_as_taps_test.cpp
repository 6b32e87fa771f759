// A key does what a tap on its button does: level 1's first two soldiers fought twice, once with
// J, K and L mashed on the keyboard (held, rolled over one another, repeating, the guard held
// through strikes) and once with the same presses as quick taps of the buttons and the guard
// held by a finger, end in the same state, frame for frame.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/content/StateDump.h"
#include "engine/core/ProcessValues.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/Picture.h"

namespace {

struct Fight {
    std::unique_ptr<app::Runtime> rt;
    std::unique_ptr<fe::InputMapper> input;
    pic::Picture shown;

    Fight() {
        std::string error;
        rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 7}, error);
        EXPECT_TRUE(rt) << error;
        EXPECT_TRUE(eng::ProcessValues::instance().set("StartTour.CinematicPlayed", true, error)) << error;
        EXPECT_TRUE(rt->world.loadSceneNow("Lvl1", error)) << error;
        input = std::make_unique<fe::InputMapper>(rt->world);
        input->setScreen({1280, 720});
        frame();
    }
    void frame() {
        input->beforeFrame(shown);
        rt->world.step(1.0f / 50);
        shown = pic::buildPicture(rt->world, input->layout());
        input->settleFocus(shown);
    }
    /// Where the button of an action is drawn, in window pixels.
    eng::Vec2 at(const std::string& action) const {
        for (const pic::Element& e : shown.elements)
            if (e.action == action) return {e.rect.center().x, 720 - e.rect.center().y};
        ADD_FAILURE() << "no " << action << " button";
        return {};
    }
    float health() {
        eng::Json v;
        std::string error;
        EXPECT_TRUE(eng::readPath(rt->world, "Rodaz/PlayerAttributes.AmountHealth", v, error)) << error;
        return v.get<float>();
    }
};

/// One moment of the fight: a key goes down (with the keyboard's repeat after it) or comes up.
struct Press {
    int frame;
    const char* key;
    bool down;
};

TEST(KeysAsTaps, MashedKeysAndTheSameTapsEndInTheSameState) {
    // Walk to the first two soldiers (the same keys in both fights), then mash.
    std::vector<Press> presses;
    presses.push_back({0, "W", true});
    presses.push_back({400, "W", false});
    int f = 405;
    for (int round = 0; round < 12; ++round, f += 22) {
        presses.push_back({f, "J", true});     // J...
        presses.push_back({f + 2, "K", true}); // ...K pressed before J is let go
        presses.push_back({f + 4, "J", false});
        presses.push_back({f + 9, "K", false}); // K held, repeating
        if (round % 3 == 2) {
            presses.push_back({f + 11, "L", true}); // the guard held through a strike
            presses.push_back({f + 13, "J", true});
            presses.push_back({f + 14, "J", false});
            presses.push_back({f + 20, "L", false});
        }
    }
    const int end = f + 40;

    Fight keys, taps;
    const std::map<std::string, std::string> actionOf = {{"J", "strike"}, {"K", "swing"}, {"L", "guard"}};
    const std::map<std::string, int> fingerOf = {{"J", 1}, {"K", 2}, {"L", 3}};
    size_t next = 0;
    int mismatches = 0;
    for (int frame = 0; frame <= end; ++frame) {
        for (; next < presses.size() && presses[next].frame == frame; ++next) {
            const Press& p = presses[next];
            const std::string key = p.key;
            // The stick's walk goes in as keys in both.
            if (key == "W") {
                for (Fight* fight : {&keys, &taps})
                    p.down ? fight->input->keyDown(fight->shown, key)
                           : fight->input->keyUp(fight->shown, key);
                continue;
            }
            if (p.down)
                keys.input->keyDown(keys.shown, key);
            else
                keys.input->keyUp(keys.shown, key);
            const eng::Vec2 where = taps.at(actionOf.at(key));
            if (key == "L") { // the guard: down with the finger, up when it lifts
                taps.input->pointer(taps.shown, p.down ? fe::PointerPhase::Down : fe::PointerPhase::Up,
                                    fingerOf.at(key), where);
            } else if (p.down) { // a strike is one quick tap, as a key press is one press
                taps.input->pointer(taps.shown, fe::PointerPhase::Down, fingerOf.at(key), where);
                taps.input->pointer(taps.shown, fe::PointerPhase::Up, fingerOf.at(key), where);
            }
        }
        // The soldiers' captain speaks on the way: the same Space moves both dialogues on.
        if (keys.shown.dialogue && frame % 25 == 0)
            for (Fight* fight : {&keys, &taps}) {
                fight->input->keyDown(fight->shown, "Space");
                fight->input->keyUp(fight->shown, "Space");
            }
        // A held key repeats every other frame: repeats change nothing.
        for (const char* held : {"J", "K", "L"})
            if (keys.rt->world.input().keyHeld(held) && frame % 2)
                keys.input->keyDown(keys.shown, held, true);
        keys.frame();
        taps.frame();
        if (eng::stateHash(keys.rt->world) != eng::stateHash(taps.rt->world) && mismatches++ == 0)
            ADD_FAILURE() << "the fights part at frame " << frame << ": health " << keys.health()
                          << " by keys, " << taps.health() << " by taps";
    }
    EXPECT_EQ(mismatches, 0);
    // It was a fight: she struck the soldiers down, and they reached her.
    int standing = 0;
    for (const char* soldier : {"BadSoldier1", "BadSoldier2"})
        if (const eng::GameObject* o = keys.rt->world.scene().find(soldier); o && !o->isDestroyed()) {
            eng::Json h;
            std::string error;
            if (eng::readPath(keys.rt->world, std::string(soldier) + "/EnemyHealth.Health", h, error) &&
                h.get<float>() > 99)
                ++standing;
        }
    EXPECT_EQ(standing, 0) << "both soldiers were struck";
    EXPECT_EQ(keys.health(), taps.health());
    EXPECT_GT(keys.health(), 0.5f) << "the first two soldiers cost her less than half her health";
    std::string error;
    eng::ProcessValues::instance().set("StartTour.CinematicPlayed", false, error);
}

} // namespace

#else
TEST(Frontend, KeysAsTaps) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
