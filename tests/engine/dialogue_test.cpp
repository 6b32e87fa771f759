/*
 * Plays short dialogue scripts through FlowchartRuntime and turns JSON text into DialogueScript,
 * checking each half alone and then one file loaded and played. The playback tests build scripts
 * in memory: start() shows the first line, advance() or elapsed time in update() moves on, and
 * passing the last line applies the onEnd values. Callers learn what happened from the returned
 * FlowStep and then read the variables. The loader tests expect either a script or an error that
 * begins with the file name and the place of the mistake.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/dialogue/DialogueScript.h"
#include "engine/dialogue/FlowchartRuntime.h"

using eng::DialogueScript;
using eng::FlowchartRuntime;
using eng::FlowStep;

namespace {

// Each line has a wait of 0, so only advance() moves this script. onEnd flips both variables, one
// to true and one to false, so a test can tell starting values from end values in either
// direction.
DialogueScript closingDialogue() {
    DialogueScript s;
    s.lines = {{"Bilu", "You fought well.", 0}, {"Rodaz", "Stand aside.", 0}, {"Bilu", "Go, then.", 0}};
    s.variables = {{"Flow4Ended", false}, {"Mercy", true}};
    s.onEnd = {{"Flow4Ended", true}, {"Mercy", false}};
    return s;
}

// Makes one line for each entry of `waits`, in seconds, so the index of a wait is also the index
// of its line. An entry of 0 makes a line that time alone does not pass.
DialogueScript timedDialogue(std::vector<double> waits) {
    DialogueScript s;
    for (size_t i = 0; i < waits.size(); ++i)
        s.lines.push_back({"N", "line " + std::to_string(i), waits[i]});
    s.variables = {{"GameEnded", false}};
    s.onEnd = {{"GameEnded", true}};
    return s;
}

// value() throws when there is no current line, so a call outside a running dialogue fails the
// test instead of comparing a meaningless index.
size_t lineIndex(const FlowchartRuntime& f) {
    return f.currentLine().value().index;
}

// A fresh file in the temp folder holding `content`; unique, so parallel runs do not collide.
std::string writeTempFile(const std::string& content) {
    // mkstemp replaces the six X characters in place, so the string must be writable and end in
    // them; afterwards `path` holds the real file name.
    std::string path = (std::filesystem::temp_directory_path() / "dialogue_test_XXXXXX").string();
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    // EXPECT_GE records a failure but carries on, and ASSERT cannot be used in a function that
    // returns a value, so this return keeps write() and close() away from a bad descriptor.
    if (fd < 0) return path;
    const ssize_t written = write(fd, content.data(), content.size());
    EXPECT_EQ(written, static_cast<ssize_t>(content.size()));
    close(fd);
    return path;
}

} // namespace

TEST(DialogueRuntime, AdvancingPastTheLastLineSetsEndVariablesAndReportsTheEndOnce) {
    FlowchartRuntime flow(closingDialogue());
    EXPECT_FALSE(flow.isRunning());
    EXPECT_FALSE(flow.currentLine().has_value());
    EXPECT_EQ(flow.advance(), FlowStep::None) << "advance before start must do nothing";

    // The fatal ASSERT forms matter here: the lines below dereference currentLine(), which is
    // undefined when it is empty.
    ASSERT_EQ(flow.start(), FlowStep::Line);
    ASSERT_TRUE(flow.isRunning());
    EXPECT_EQ(flow.currentLine()->speaker, "Bilu");
    EXPECT_EQ(flow.currentLine()->text, "You fought well.");
    EXPECT_EQ(lineIndex(flow), 0u);

    EXPECT_EQ(flow.advance(), FlowStep::Line);
    EXPECT_EQ(flow.currentLine()->speaker, "Rodaz");
    EXPECT_EQ(flow.advance(), FlowStep::Line);
    EXPECT_EQ(lineIndex(flow), 2u);
    EXPECT_FALSE(flow.GetBooleanVariable("Flow4Ended")) << "set too early, before the last line is passed";
    EXPECT_TRUE(flow.GetBooleanVariable("Mercy"));

    // Three lines take three advances: the first two reach indexes 1 and 2, and the third passes
    // index 2 and applies onEnd.
    EXPECT_EQ(flow.advance(), FlowStep::Ended);
    EXPECT_TRUE(flow.GetBooleanVariable("Flow4Ended"));
    EXPECT_FALSE(flow.GetBooleanVariable("Mercy"));
    EXPECT_FALSE(flow.isRunning());
    EXPECT_TRUE(flow.isFinished());
    EXPECT_FALSE(flow.currentLine().has_value());

    // The end is reported once; the variables stay for the level to poll.
    EXPECT_EQ(flow.advance(), FlowStep::None);
    // Time after the end must not report a second end or touch the variables.
    EXPECT_EQ(flow.update(10.0), FlowStep::None);
    EXPECT_TRUE(flow.GetBooleanVariable("Flow4Ended"));
}

TEST(DialogueRuntime, AutoAdvanceMovesOnWhenTheLineTimeRunsOutAndKeepsTheRemainder) {
    FlowchartRuntime flow(timedDialogue({2.0, 3.0, 0.0, 1.0}));
    EXPECT_EQ(flow.update(5.0), FlowStep::None) << "time before start must not count";
    flow.start();

    EXPECT_EQ(flow.update(1.5), FlowStep::None);
    EXPECT_EQ(lineIndex(flow), 0u);
    // 0.5 finishes line 0; the other 1.5 counts towards line 1.
    EXPECT_EQ(flow.update(2.0), FlowStep::Line);
    EXPECT_EQ(lineIndex(flow), 1u);
    EXPECT_EQ(flow.update(1.4), FlowStep::None);
    EXPECT_EQ(flow.update(0.1), FlowStep::Line);
    EXPECT_EQ(lineIndex(flow), 2u);

    // A line without a wait holds until it is advanced.
    EXPECT_EQ(flow.update(100.0), FlowStep::None);
    EXPECT_EQ(lineIndex(flow), 2u);
    EXPECT_EQ(flow.advance(), FlowStep::Line);
    EXPECT_EQ(flow.update(0.99), FlowStep::None) << "advance must restart the line's clock";
    EXPECT_EQ(flow.update(0.01), FlowStep::Ended);
    EXPECT_TRUE(flow.GetBooleanVariable("GameEnded"));
}

TEST(DialogueRuntime, OneLongUpdateCanPassSeveralLinesAndEnd) {
    FlowchartRuntime flow(timedDialogue({1.0, 1.0, 1.0}));
    flow.start();
    EXPECT_EQ(flow.update(2.5), FlowStep::Line);
    EXPECT_EQ(lineIndex(flow), 2u);
    flow.start();
    EXPECT_EQ(flow.update(7.0), FlowStep::Ended);
    EXPECT_FALSE(flow.isRunning());
    EXPECT_TRUE(flow.GetBooleanVariable("GameEnded"));
}

TEST(DialogueRuntime, RestartBeginsAtTheFirstLineWithStartingValues) {
    FlowchartRuntime flow(closingDialogue());
    flow.start();
    flow.advance();
    // Changes Mercy away from its starting value of true by hand, so the restart has something to
    // restore.
    ASSERT_TRUE(flow.setBooleanVariable("Mercy", false));
    // Restarting mid-way goes back to the top too.
    flow.start();
    EXPECT_EQ(lineIndex(flow), 0u);
    EXPECT_TRUE(flow.GetBooleanVariable("Mercy"));

    // Only Ended stops this loop. From index 0 two calls return Line and the third ends the
    // script.
    while (flow.advance() != FlowStep::Ended) {
    }
    ASSERT_TRUE(flow.GetBooleanVariable("Flow4Ended"));

    EXPECT_EQ(flow.start(), FlowStep::Line);
    EXPECT_TRUE(flow.isRunning());
    EXPECT_FALSE(flow.isFinished());
    EXPECT_EQ(lineIndex(flow), 0u);
    EXPECT_FALSE(flow.GetBooleanVariable("Flow4Ended"));
    EXPECT_TRUE(flow.GetBooleanVariable("Mercy"));
    flow.advance();
    flow.advance();
    EXPECT_EQ(flow.advance(), FlowStep::Ended) << "a second run must report its own end";
}

TEST(DialogueRuntime, UnknownVariablesReadFalseAndCannotBeSet) {
    FlowchartRuntime flow(closingDialogue());
    EXPECT_TRUE(flow.GetBooleanVariable("Mercy")) << "starting values hold before start";
    EXPECT_FALSE(flow.GetBooleanVariable("Flow3Ended"));
    EXPECT_FALSE(flow.GetBooleanVariable(""));
    EXPECT_FALSE(flow.GetBooleanVariable("mercy")) << "names are case-sensitive";
    // The return value tells whether the name was declared. The read that follows shows that a
    // refused set does not add the variable.
    EXPECT_FALSE(flow.setBooleanVariable("Flow3Ended", true));
    EXPECT_FALSE(flow.GetBooleanVariable("Flow3Ended"));
    EXPECT_TRUE(flow.setBooleanVariable("Flow4Ended", true));
    EXPECT_TRUE(flow.GetBooleanVariable("Flow4Ended"));
}

TEST(DialogueRuntime, ScriptWithoutLinesEndsAtStart) {
    // With no line to show, start() goes straight to the end and must still apply onEnd, or a
    // level polling Done would wait forever.
    DialogueScript s;
    s.variables = {{"Done", false}};
    s.onEnd = {{"Done", true}};
    FlowchartRuntime flow(s);
    EXPECT_EQ(flow.start(), FlowStep::Ended);
    EXPECT_TRUE(flow.GetBooleanVariable("Done"));
    EXPECT_FALSE(flow.isRunning());
}

TEST(DialogueLoader, ReadsAFileAndPlaysIt) {
    // The wait of 4 at the top is the default for lines without their own; the second line
    // overrides it with 1.5 and leaves out the speaker.
    const std::string path = writeTempFile(R"({
  "variables": { "Flow2Ended": false, "Angry": true },
  "autoAdvance": 4,
  "lines": [
    { "speaker": "Soldier", "text": "You chose our side." },
    { "text": "The gate opens.", "autoAdvance": 1.5 }
  ],
  "onEnd": { "Flow2Ended": true }
})");
    const eng::DialogueLoadResult r = eng::loadDialogueScript(path);
    // Removed before the first ASSERT, so a failed load does not leave the file behind; the result
    // no longer needs it.
    std::filesystem::remove(path);
    ASSERT_TRUE(r.ok()) << r.error;
    const DialogueScript& s = *r.script;
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].speaker, "Soldier");
    EXPECT_EQ(s.lines[0].autoAdvance, 4.0) << "a line without its own wait takes the file's";
    EXPECT_EQ(s.lines[1].speaker, "");
    EXPECT_EQ(s.lines[1].text, "The gate opens.");
    EXPECT_EQ(s.lines[1].autoAdvance, 1.5);
    ASSERT_EQ(s.variables.size(), 2u);
    EXPECT_EQ(s.variables[0].name, "Flow2Ended") << "declarations keep file order";
    EXPECT_TRUE(s.variables[1].value);

    FlowchartRuntime flow(s);
    flow.start();
    // The waits 4 and 1.5 add up to exactly 5.5, so one update passes both lines. Angry is not
    // named in onEnd and keeps its starting value.
    EXPECT_EQ(flow.update(5.5), FlowStep::Ended);
    EXPECT_TRUE(flow.GetBooleanVariable("Flow2Ended"));
    EXPECT_TRUE(flow.GetBooleanVariable("Angry"));
}

TEST(DialogueLoader, MissingFileNamesThePath) {
    // Creating a unique file and deleting it gives a well-formed path with nothing behind it.
    const std::string path = writeTempFile("");
    std::filesystem::remove(path);
    const eng::DialogueLoadResult r = eng::loadDialogueScript(path);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
}

TEST(DialogueLoader, RejectsBadFilesWithFileLineAndField) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected; // prefix after the file name
    };
    const std::string deep = "{\n  \"variables\": " + std::string(70, '[') + std::string(70, ']') + "\n}";
    const Case cases[] = {
        {"syntax error", "{\n  \"lines\": [\n    { \"text\": \"a\" }\n    { \"text\": \"b\" }\n  ]\n}",
         ":4:5: "},
        {"not an object", "[1, 2]", ":1: (top): expected an object"},
        {"missing lines", "{\n  \"variables\": {}\n}", ":1: lines: missing"},
        {"empty lines", "{\n  \"variables\": {},\n  \"lines\": []\n}",
         ":3: lines: the list of lines is empty"},
        {"lines not a list", "{ \"lines\": {} }", ":1: lines: expected a list"},
        {"unknown top key", "{\n  \"lines\": [{\"text\": \"a\"}],\n  \"onend\": {}\n}",
         ":3: onend: unknown field"},
        {"unknown line key", "{\n  \"lines\": [\n    {\"text\": \"a\",\n     \"colour\": \"red\"}\n  ]\n}",
         ":4: lines[0].colour: unknown field"},
        {"line not an object", "{\n  \"lines\": [\n    {\"text\": \"a\"},\n    \"b\"\n  ]\n}",
         ":4: lines[1]: expected an object"},
        {"value below its field", "{\n  \"lines\": [{\n    \"text\":\n      false}]\n}",
         ":3: lines[0].text: expected text"},
        {"missing text", "{\n  \"lines\": [\n    {\"speaker\": \"Flin\"}\n  ]\n}",
         ":3: lines[0].text: missing"},
        {"number speaker", "{\n  \"lines\": [{\n    \"speaker\": 5, \"text\": \"a\"}]\n}",
         ":3: lines[0].speaker: expected text"},
        // A number is reported only after the character behind it has been read.
        {"number line at line end", "{\n  \"lines\": [\n    {\"text\": \"a\"},\n    7\n  ]\n}",
         ":4: lines[1]: expected an object"},
        {"negative wait", "{\n  \"lines\": [{\"text\": \"a\",\n    \"autoAdvance\": -1}]\n}",
         ":3: lines[0].autoAdvance: expected a number of seconds above 0"},
        {"text wait", "{\n  \"autoAdvance\": \"soon\",\n  \"lines\": [{\"text\": \"a\"}]\n}",
         ":2: autoAdvance: expected"},
        {"non-bool variable",
         "{\n  \"variables\": {\n    \"Flow1Ended\": 0\n  },\n  \"lines\": [{\"text\": \"a\"}]\n}",
         ":3: variables.Flow1Ended: expected true or false"},
        {"string variable",
         "{\n  \"variables\": { \"Flow1Ended\": \"false\" },\n  \"lines\": [{\"text\": \"a\"}]\n}",
         ":2: variables.Flow1Ended: expected true or false"},
        {"non-bool end",
         "{\n  \"variables\": {\"A\": false},\n  \"lines\": [{\"text\": \"a\"}],\n  \"onEnd\": {\"A\": 1}\n}",
         ":4: onEnd.A: expected true or false"},
        {"undeclared end",
         "{\n  \"variables\": {\"Flow4Ended\": false},\n  \"lines\": [{\"text\": \"a\"}],\n"
         "  \"onEnd\": {\n    \"Flow4Endded\": true\n  }\n}",
         ":5: onEnd.Flow4Endded: variable is not declared"},
        {"duplicate key", "{\n  \"lines\": [{\"text\": \"a\"}],\n  \"lines\": [{\"text\": \"b\"}]\n}",
         ":3:3: duplicate key 'lines'"},
        {"nested too deep", deep.c_str(), ":2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::DialogueLoadResult r = eng::parseDialogueScript(c.text, "data/dialogues/bad.json");
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.script.has_value());
        // rfind with position 0 can match only at the start, so this is a prefix test: wording
        // after the expected part may change without breaking it.
        EXPECT_EQ(r.error.rfind(std::string("data/dialogues/bad.json") + c.expected, 0), 0u) << r.error;
    }
}
