/*
 * Tests AnimatorController, which reads and checks states, parameters and transitions from JSON,
 * and AnimatorRuntime, which plays one controller. The runtime tests raise parameters with
 * setBool(), which act on the state at the next advance(), and then read back the state and clip
 * time. One advance() tries the any-state transitions first, then the current state's own in file
 * order; at most one fires, and the clip then current plays the frame's time. The AnimController
 * tests cover loading alone, above all where an error message points.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorRuntime.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

// A power-of-two frame time keeps clip time exact, so frame counts can be compared exactly.
constexpr float kDt = 0.125f;

std::string examplePath() {
    return std::string(RODAZ_TEST_DIR) + "/fixtures/animators/Example.json";
}

class AnimRuntime : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use controller
    // without checking it. anim first exists without a controller and gets one by assignment; the
    // tests repeat that assignment to start a case afresh in the default state with parameters
    // cleared.
    void SetUp() override {
        std::string error;
        controller = AnimatorController::load(examplePath(), &error);
        ASSERT_TRUE(controller) << error;
        anim = AnimatorRuntime(controller);
    }

    // Advances until the state changes (at most `limit` frames); returns the further frames
    // spent in the current state, not counting the frame that left it.
    int framesUntilLeaving(int limit = 1000) {
        // A copy, since the name has to be compared after the runtime has moved on. A state that
        // is never left gives back `limit` and does not loop forever, so the failure shows as a
        // count of 1000.
        const std::string start = anim.stateName();
        int frames = 0;
        while (frames < limit) {
            anim.advance(kDt);
            if (anim.stateName() != start) break;
            ++frames;
        }
        return frames;
    }

    void advance(int frames) {
        for (int i = 0; i < frames; ++i)
            anim.advance(kDt);
    }

    // Shared and const: it holds the definition, while current state, clip time, speed and
    // parameter values belong to each runtime. Several runtimes can therefore play it side by
    // side.
    std::shared_ptr<const AnimatorController> controller;
    AnimatorRuntime anim;
};

TEST_F(AnimRuntime, StartsInDefaultStateWithParametersCleared) {
    EXPECT_EQ(anim.stateName(), "Idle");
    EXPECT_FLOAT_EQ(anim.speed(), 1.0f);
    for (const std::string& name : controller->parameters())
        EXPECT_FALSE(anim.getBool(name)) << name;
}

TEST_F(AnimRuntime, AttackPlaysOnceAndReturnsToIdle) {
    struct Case {
        const char* parameter;
        const char* state;
        int frames; // clip length / kDt
    };
    // Attack1 lasts 1 s, which is 8 frames of 0.125 s. The entering frame plays the first, seven
    // more stay in the state, and the one after those finds the clip ended and moves to Idle:
    // framesUntilLeaving() returns 7, plus 1 makes 8. Attack2 with 0.75 s gives 1 + 5 = 6.
    for (const Case& c : {Case{"CanAttack1", "Attack1", 8}, Case{"CanAttack2", "Attack2", 6}}) {
        SCOPED_TRACE(c.state);
        anim = AnimatorRuntime(controller);
        anim.setBool(c.parameter, true);
        anim.advance(kDt);
        ASSERT_TRUE(anim.isState(c.state));
        // Lowered while the attack plays, as the clip must reach its end without it. Left raised,
        // it would start the attack again from Idle.
        anim.setBool(c.parameter, false);
        // The entering frame already played one step of the clip.
        EXPECT_EQ(1 + framesUntilLeaving(), c.frames);
        EXPECT_EQ(anim.stateName(), "Idle");
        advance(20);
        EXPECT_EQ(anim.stateName(), "Idle") << "a cleared attack must not replay";
    }
}

TEST_F(AnimRuntime, HeldAttackReturnsThroughIdleBeforeEachRepeat) {
    anim.setBool("CanAttack1", true);
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        anim.advance(kDt);
        seen.push_back(anim.stateName());
    }
    // Runs of states: Attack1 x8, Idle x1, Attack1 x8, ... Idle between attacks re-arms the hit guard.
    int attacks = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Counts an attack on the frame where the state becomes Attack1, so eight frames in a row
        // count once. Frame 0 has no frame before it, hence the test of i ahead of seen[i - 1].
        if (seen[i] == "Attack1" && (i == 0 || seen[i - 1] != "Attack1")) {
            ++attacks;
            if (i > 0) {
                EXPECT_EQ(seen[i - 1], "Idle") << "frame " << i;
            }
        }
        ASSERT_TRUE(seen[i] == "Attack1" || seen[i] == "Idle") << seen[i] << " at frame " << i;
    }
    EXPECT_EQ(attacks, 5); // each attack takes 8 frames plus 1 in Idle; the fifth starts at frame 36
    // Frames 0 to 7 play the whole clip; its end is acted on by the next advance(), which is index
    // 8. Idle then lasts one frame, as the raised parameter starts the attack again at index 9.
    EXPECT_EQ(seen[8], "Idle");
    EXPECT_EQ(seen[9], "Attack1");
}

TEST_F(AnimRuntime, DeathWinsFromAnyStateAndIsNeverLeft) {
    struct Case {
        const char* parameter; // raised to reach the starting state; nullptr stays in Idle
        const char* state;
    };
    const Case cases[] = {{nullptr, "Idle"},         {"CanJog", "Jog"},     {"CanAttack1", "Attack1"},
                          {"CanAttack2", "Attack2"}, {"CanBlock", "Block"}, {"CanTakeHit", "TakeHit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        anim = AnimatorRuntime(controller);
        if (c.parameter) anim.setBool(c.parameter, true);
        // The first frame enters the state and the second shows that it holds while its parameter
        // stays raised. For Idle nothing is raised and both frames stay there.
        advance(2);
        ASSERT_EQ(anim.stateName(), c.state);

        anim.setBool("CanDie", true);
        anim.advance(kDt);
        ASSERT_EQ(anim.stateName(), "Death");
        // Still raised: the any-state transition must not restart the clip.
        anim.advance(kDt);
        // The entering frame and this one make 0.25 s; a restarted clip would read 0.125.
        EXPECT_FLOAT_EQ(anim.timeInState(), 2 * kDt);

        // An enemy never lowers "CanDie"; nothing else it raises leads out of death.
        for (const std::string& name : controller->parameters())
            anim.setBool(name, true);
        // CanDie is raised along with the rest, and the any-state way into TakeHit asks for it to
        // be false, so that way stays shut. The 40 frames add 5 s, and the clip rests at its end:
        // normalizedTime() stays at 1 and neither grows nor wraps.
        advance(40);
        EXPECT_EQ(anim.stateName(), "Death");
        EXPECT_TRUE(anim.ended());
        EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.0f);
    }
}

TEST_F(AnimRuntime, AnyStateTransitionsComeFirstThenFileOrder) {
    struct Case {
        std::vector<const char*> raised;
        const char* expected;
    };
    const Case cases[] = {
        {{"CanAttack1", "CanDie"}, "Death"},       // any-state before the state's own
        {{"CanTakeHit", "CanDie"}, "Death"},       // earlier any-state wins; TakeHit also needs CanDie false
        {{"CanAttack2", "CanAttack1"}, "Attack1"}, // file order, not the order raised
        {{"CanJog", "CanBlock"}, "Block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        anim = AnimatorRuntime(controller);
        for (const char* name : c.raised)
            anim.setBool(name, true);
        // Everything is raised before the first advance(), so a single frame starting in Idle has
        // to choose between the matching transitions.
        anim.advance(kDt);
        EXPECT_EQ(anim.stateName(), c.expected);
    }
}

TEST(AnimRuntimeOrder, AtMostOneTransitionPerAdvance) {
    // Every transition matches at once: only the first any-state one may fire, and the state
    // it enters must wait for the next advance before its own transitions are checked.
    std::string error;
    // The runtime starts in A, but an any-state transition matches in the first frame already, so
    // A is not recorded. The ways from B to D and from D to A would show up if a state's own
    // transitions were checked too early. No transition uses onEnd, so clip length plays no part.
    const auto controller = AnimatorController::parse(R"({
  "parameters": ["Go"],
  "defaultState": "A",
  "states": [ { "name": "A", "length": 1 }, { "name": "B", "length": 1 },
              { "name": "C", "length": 1 }, { "name": "D", "length": 1 } ],
  "transitions": [
    { "from": "*", "to": "B", "when": { "Go": true } },
    { "from": "*", "to": "C", "when": { "Go": true } },
    { "from": "B", "to": "D", "when": { "Go": true } },
    { "from": "D", "to": "A", "when": { "Go": true } }
  ]
})",
                                                      "chain.json", &error);
    ASSERT_TRUE(controller) << error;
    AnimatorRuntime anim(controller);
    anim.setBool("Go", true);
    // In C the first any-state transition matches again, because its target is now a different
    // state, so the third frame goes back to B.
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        anim.advance(kDt);
        seen.push_back(anim.stateName());
    }
    // In B the first any-state transition would re-enter B, so the second (to C) wins; B's own
    // transition to D never gets a turn, since any-state ones are checked first.
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "B"}));
}

TEST_F(AnimRuntime, UnknownParameterChangesNothing) {
    // A twin that gets none of the calls below. The two advance in step for 12 frames, so a hidden
    // effect of an ignored call would show as a different state or clip time.
    AnimatorRuntime untouched(controller);
    anim.setBool("CanFly", true);
    anim.setBool("canjog", true); // parameters are case-sensitive too
    anim.setBool("", true);
    // Just below the valid range of 0 to size() - 1; the next call tests the index just above it.
    anim.setBoolIndex(-1, true);
    anim.setBoolIndex(static_cast<int>(controller->parameters().size()), true);
    EXPECT_FALSE(anim.getBool("CanFly"));
    for (const std::string& name : controller->parameters())
        EXPECT_FALSE(anim.getBool(name)) << name;
    for (int i = 0; i < 12; ++i) {
        anim.advance(kDt);
        untouched.advance(kDt);
        ASSERT_EQ(anim.stateName(), untouched.stateName());
        ASSERT_FLOAT_EQ(anim.timeInState(), untouched.timeInState());
    }
}

TEST_F(AnimRuntime, StateNamesAreExact) {
    anim.setBool("CanJog", true);
    anim.advance(kDt);
    ASSERT_EQ(anim.stateName(), "Jog");
    // Names are compared whole and with their case, so a shortened name or a trailing space must
    // fail as well.
    for (const char* other : {"jog", "JOG", "Jo", "Jog ", ""})
        EXPECT_FALSE(anim.isState(other)) << other;
    EXPECT_TRUE(anim.isState("Jog"));

    EXPECT_EQ(anim.stateIndex("jog"), -1);
    // A failed lookup gives -1, and handing that straight to isStateIndex() must answer false
    // while a state is playing.
    EXPECT_FALSE(anim.isStateIndex(anim.stateIndex("jog")));
    EXPECT_TRUE(anim.isStateIndex(anim.stateIndex("Jog")));
    EXPECT_FALSE(anim.isStateIndex(anim.stateIndex("Idle")));
}

TEST_F(AnimRuntime, PlaybackSpeedScalesClipTime) {
    struct Case {
        float speed;
        int frames; // Attack1 lasts 1 s
    };
    // A frame plays 0.125 s times the speed: at 2 that is 0.25 s and the 1 s clip takes 4 frames,
    // at 0.5 it is 0.0625 s and takes 16. The speeds are powers of two like the frame time, so the
    // sums stay exact and the clip ends on the expected frame.
    for (const Case& c : {Case{1, 8}, Case{2, 4}, Case{0.5f, 16}}) {
        SCOPED_TRACE(c.speed);
        anim = AnimatorRuntime(controller);
        anim.setSpeed(c.speed);
        anim.setBool("CanAttack1", true);
        anim.advance(kDt);
        ASSERT_EQ(anim.stateName(), "Attack1");
        // The clip lasts 1 s, so normalized time equals the seconds played. The speed already
        // counts in the entering frame, which gives 0.25 at speed 2.
        EXPECT_FLOAT_EQ(anim.normalizedTime(), kDt * c.speed);
        anim.setBool("CanAttack1", false);
        EXPECT_EQ(1 + framesUntilLeaving(), c.frames);
    }
}

TEST_F(AnimRuntime, StoppedOrReversedPlaybackHoldsTheClip) {
    anim.setBool("CanAttack1", true);
    anim.advance(kDt);
    anim.setBool("CanAttack1", false);
    for (const float speed : {0.0f, -1.0f}) {
        anim.setSpeed(speed);
        // A negative speed reads back as 0, so the clip cannot run backwards. The 50 frames that
        // follow are far more than the 8 the attack needs, yet it stays at the 0.125 s played on
        // entering.
        EXPECT_FLOAT_EQ(anim.speed(), 0.0f);
        advance(50);
        EXPECT_EQ(anim.stateName(), "Attack1");
        EXPECT_FLOAT_EQ(anim.timeInState(), kDt);
    }
    anim.advance(-1.0f); // a negative frame time plays nothing either
    EXPECT_FLOAT_EQ(anim.timeInState(), kDt);
}

TEST_F(AnimRuntime, HeldStatesLastWhileRaisedAndLeaveWhenCleared) {
    struct Case {
        const char* parameter;
        const char* state;
    };
    for (const Case& c : {Case{"CanJog", "Jog"}, Case{"CanBlock", "Block"}}) {
        SCOPED_TRACE(c.state);
        anim = AnimatorRuntime(controller);
        anim.setBool(c.parameter, true);
        anim.advance(kDt);
        ASSERT_EQ(anim.stateName(), c.state);
        // Several clip lengths: a looping clip wraps instead of ending.
        for (int i = 0; i < 30; ++i) {
            anim.advance(kDt);
            ASSERT_EQ(anim.stateName(), c.state) << "frame " << i;
            // Strictly below 1, unlike a clip that plays once and rests at 1 when it is over. A
            // loop never reports an end, so ending cannot be what leaves this state.
            ASSERT_LT(anim.normalizedTime(), 1.0f);
            ASSERT_FALSE(anim.ended());
        }
        // Clearing the parameter is enough: the next frame leaves at whatever point the loop has
        // reached, without waiting for the clip to finish.
        anim.setBool(c.parameter, false);
        anim.advance(kDt);
        EXPECT_EQ(anim.stateName(), "Idle");
    }
}

TEST(AnimRuntimeEmpty, WithoutControllerEverythingIsInert) {
    AnimatorRuntime anim;
    anim.setBool("CanJog", true);
    anim.setSpeed(2);
    anim.advance(kDt);
    EXPECT_FALSE(anim.getBool("CanJog"));
    EXPECT_EQ(anim.stateName(), "");
    EXPECT_FALSE(anim.isState(""));
    EXPECT_EQ(anim.stateIndex("Idle"), -1);
    // With no controller stateIndex() gives -1 for a name. If -1 matched the missing current
    // state, such a lookup would seem to name the state now playing.
    EXPECT_FALSE(anim.isStateIndex(-1));
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);

    // A null controller has to act like none at all: advance() must not use it, and currentState()
    // reads -1.
    AnimatorRuntime nullController(nullptr);
    nullController.advance(kDt);
    EXPECT_EQ(nullController.currentState(), -1);
}

TEST(AnimController, LoadsTheExampleFile) {
    // Filled beforehand to show that a successful load empties the string and leaves no old
    // message behind.
    std::string error = "stale";
    const auto controller = AnimatorController::load(examplePath(), &error);
    ASSERT_TRUE(controller) << error;
    EXPECT_EQ(error, "");
    // The counts fit the runtime tests: one parameter each for jog, block, the two attacks, hit
    // and death, and a state for each of them plus Idle. Jog, Block and the attacks are Idle's own
    // 4 transitions; TakeHit and Death are the 2 any-state ones.
    EXPECT_EQ(controller->parameters().size(), 6u);
    ASSERT_EQ(controller->states().size(), 7u);
    EXPECT_EQ(controller->states()[static_cast<size_t>(controller->defaultState())].name, "Idle");

    const int attack = controller->stateIndex("Attack2");
    // The index is signed, with -1 for an unknown name. Cast to size_t that would become a huge
    // index, so the test has to stop here before the lookups below.
    ASSERT_GE(attack, 0);
    EXPECT_FLOAT_EQ(controller->states()[static_cast<size_t>(attack)].length, 0.75f);
    EXPECT_FALSE(controller->states()[static_cast<size_t>(attack)].loop);
    EXPECT_TRUE(controller->states()[static_cast<size_t>(controller->stateIndex("Jog"))].loop);
    EXPECT_EQ(controller->anyStateTransitions().size(), 2u);
    EXPECT_EQ(controller->transitionsFrom(controller->stateIndex("Idle")).size(), 4u);
    EXPECT_TRUE(controller->transitionsFrom(controller->stateIndex("Death")).empty());
}

TEST(AnimController, MissingFileNamesThePath) {
    const std::string path = (std::filesystem::temp_directory_path() / "anim_no_such_animator.json").string();
    // Clears away a file that may be left under this name, since the load has to fail because
    // nothing is there.
    std::filesystem::remove(path);
    std::string error;
    EXPECT_FALSE(AnimatorController::load(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

// A field error reads file, line, path and reason, with list positions in the path counted from 0,
// as in transitions[1].to. Syntax errors and duplicate keys give line and column and no path.
TEST(AnimController, RejectsBadFilesNamingLineAndField) {
    struct Case {
        const char* what;
        const char* text;
        const char* prefix; // the message starts with this: file, line, field
    };
    const Case cases[] = {
        {"syntax error", R"({
  "defaultState": "Idle",
  "states": [ { "name": "Idle" "length": 1 } ]
})",
         "bad.json:3:39: syntax error"},
        {"unknown top-level key", R"({
  "defaultState": "Idle",
  "paramaters": [],
  "states": [ { "name": "Idle", "length": 1 } ]
})",
         "bad.json:3: paramaters: unknown field"},
        {"unknown state key", R"({
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "lenght": 1 }
  ]
})",
         "bad.json:4: states[0].lenght: unknown field"},
        {"missing length", R"({
  "defaultState": "Idle",
  "states": [
    { "name": "Idle",
      "loop": true }
  ]
})",
         "bad.json:4: states[0].length: missing"},
        {"length not positive", R"({
  "defaultState": "Idle",
  "states": [ { "name": "Idle",
                "length": 0 } ]
})",
         "bad.json:4: states[0].length: "},
        {"duplicate state", R"({
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "length": 1 },
    { "name": "Idle", "length": 2 }
  ]
})",
         "bad.json:5: states[1].name: duplicate state"},
        {"duplicate key", R"({
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1,
                "length": 2 } ]
})",
         "bad.json:4:17: duplicate key 'length'"},
        {"unknown default state", R"({
  "states": [ { "name": "Idle", "length": 1 } ],
  "defaultState": "idle"
})",
         "bad.json:3: defaultState: unknown state"},
        {"transition to unknown state", R"({
  "parameters": ["CanAttack1"],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1 }, { "name": "Attack1", "length": 1 } ],
  "transitions": [
    { "from": "Idle", "to": "Attack1", "when": { "CanAttack1": true } },
    { "from": "Attack1",
      "to": "Idel", "onEnd": true }
  ]
})",
         "bad.json:8: transitions[1].to: unknown state"},
        {"transition from unknown state", R"({
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1 } ],
  "transitions": [ { "from": "Any", "to": "Idle", "onEnd": true } ]
})",
         "bad.json:4: transitions[0].from: unknown state"},
        {"unknown parameter", R"({
  "parameters": ["CanJog"],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Jog", "length": 1, "loop": true } ],
  "transitions": [
    { "from": "Idle", "to": "Jog",
      "when": {
        "CanRun": true } }
  ]
})",
         "bad.json:8: transitions[0].when.CanRun: unknown parameter"},
        {"duplicate parameter", R"({
  "parameters": ["CanJog",
                 "CanJog"],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1 } ]
})",
         "bad.json:3: parameters[1]: duplicate parameter"},
        {"parameter not a name", R"({
  "parameters": [
    7
  ],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1 } ]
})",
         "bad.json:3: parameters[0]: must be a non-empty string"},
        {"condition not a boolean", R"({
  "parameters": ["CanJog"],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1 }, { "name": "Jog", "length": 1 } ],
  "transitions": [ { "from": "Idle", "to": "Jog", "when": { "CanJog": 1 } } ]
})",
         "bad.json:5: transitions[0].when.CanJog: must be true or false"},
        {"transition without condition", R"({
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1 }, { "name": "Jog", "length": 1 } ],
  "transitions": [
    { "from": "Idle", "to": "Jog" }
  ]
})",
         "bad.json:5: transitions[0]: needs"},
        {"onEnd on a looping state", R"({
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Jog", "length": 1 } ],
  "transitions": [ { "from": "Idle", "to": "Jog", "onEnd": true } ]
})",
         "bad.json:4: transitions[0].onEnd: "},
        {"no states", R"({ "defaultState": "Idle", "states": [] })", "bad.json:1: states: "},
        {"state named like any-state", R"({
  "defaultState": "*",
  "states": [ { "name": "*", "length": 1 } ]
})",
         "bad.json:3: states[0].name: "},
        {"not an object", "[1, 2]", "bad.json:1: "},
    };
    // Some refusals follow from the runtime's rules. onEnd on a looping state could never fire, as
    // a loop does not end, and a state called "*" would clash with the mark for any state in
    // "from". The state with "lenght" lacks a length too, and the unknown field is the one
    // reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so a message from an earlier text cannot pass for this one.
        std::string error;
        EXPECT_FALSE(AnimatorController::parse(c.text, "bad.json", &error));
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the prefix. The rest is left open; a prefix that ends in a
        // colon and a space fixes the place but not the reason.
        EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << error;
    }
}

} // namespace
} // namespace eng
