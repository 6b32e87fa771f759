// The game's own runs leave a log of everything the terminal got in the user's state folder,
// the last few runs kept; a crash leaves a short report there (the signal, the build, the scene),
// written from the signal handler, and the process still ends by that signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunLog.h"
#include "tests/support/ReadText.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1; // as waitpid gives it
    std::string out, err;
};

using testkit::readText;

/// `rodaz play` headless (no display, or a build without the window), its state folder under
/// `home`, with `extra` in its environment; stdout and stderr kept apart.
Ran play(const fs::path& home, const std::vector<std::string>& args,
         const std::vector<std::string>& extra = {}) {
    const fs::path out = home / "out.txt", err = home / "err.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        for (const std::string& kv : extra)
            ::putenv(const_cast<char*>(kv.c_str()));
        std::vector<char*> argv{const_cast<char*>(RODAZ_BIN), const_cast<char*>("play")};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(RODAZ_BIN, argv.data());
        ::_exit(127);
    }
    Ran r;
    ::waitpid(pid, &r.status, 0);
    r.out = readText(out);
    r.err = readText(err);
    return r;
}

struct RunLogTest : ::testing::Test {
    fs::path home = fs::temp_directory_path() / ("rodaz_runlog_" + std::to_string(::getpid()));
    fs::path logs = home / "state" / "rodaz";
    void SetUp() override {
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }
};

TEST_F(RunLogTest, EachRunKeepsWhatTheTerminalGotAndTheLastFewRuns) {
    const std::vector<std::string> args = {"--scene", "Lvl1", "--save", ":memory:", "--after", "0.2"};
    for (int run = 1; run <= app::RunLog::kRunsKept + 2; ++run) {
        Ran r = play(home, args);
        ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.err;
        const std::string log = readText(logs / "rodaz.log");
        // Both streams reached the terminal as before, each line of them the log as well.
        ASSERT_NE(r.err.find("playing headless instead"), std::string::npos) << r.err;
        ASSERT_NE(r.out.find("played 'Lvl1' headless"), std::string::npos) << r.out;
        for (const std::string* stream : {&r.out, &r.err}) {
            std::istringstream lines(*stream);
            for (std::string line; std::getline(lines, line);)
                EXPECT_NE(log.find(line + "\n"), std::string::npos) << "not in the log: " << line;
        }
        EXPECT_EQ(log.rfind("rodaz ", 0), 0u) << "the first line names the build: " << log;
    }
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(logs))
        files += e.path().filename().string().rfind("rodaz.log", 0) == 0;
    EXPECT_EQ(files, size_t(app::RunLog::kRunsKept));
    EXPECT_TRUE(fs::exists(logs / ("rodaz.log." + std::to_string(app::RunLog::kRunsKept - 1))));
    EXPECT_FALSE(fs::exists(logs / ("rodaz.log." + std::to_string(app::RunLog::kRunsKept))));
    EXPECT_FALSE(fs::exists(logs / "crash.txt")) << "no crash, no report";
}

TEST_F(RunLogTest, ACrashWritesItsReportAndStillEndsByItsSignal) {
    struct Case {
        const char* kind;
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{"segv", SIGSEGV, "SIGSEGV"}, Case{"abort", SIGABRT, "SIGABRT"}}) {
        fs::remove_all(logs);
        Ran r = play(home, {"--scene", "Lvl2", "--save", ":memory:"},
                     {std::string("RODAZ_TEST_CRASH=") + c.kind});
        ASSERT_TRUE(WIFSIGNALED(r.status)) << c.kind << ": the process did not end by a signal\n" << r.err;
        EXPECT_EQ(WTERMSIG(r.status), c.signal) << c.kind;
        const std::string report = readText(logs / "crash.txt");
        for (const std::string& want :
             {std::string("rodaz crashed: signal ") + std::to_string(c.signal) + " (" + c.name,
              std::string("build: rodaz "), std::string("scene: Lvl2\n"), std::string("started: ")})
            EXPECT_NE(report.find(want), std::string::npos) << c.kind << ": no '" << want << "' in\n"
                                                            << report;
        // The terminal and the run's log have it too, after what the game printed before it.
        EXPECT_NE(r.err.find("rodaz crashed: signal"), std::string::npos) << c.kind << "\n" << r.err;
        const std::string log = readText(logs / "rodaz.log");
        const size_t noDisplay = log.find("playing headless instead"), crashed = log.find("rodaz crashed");
        ASSERT_NE(crashed, std::string::npos) << c.kind << "\n" << log;
        EXPECT_LT(noDisplay, crashed) << c.kind << "\n" << log;
    }
}

TEST_F(RunLogTest, AStateFolderThatCannotBeMadeCostsTheLogAlone) {
    std::ofstream(home / "state") << "a file where the folder should be\n";
    Ran r = play(home, {"--scene", "Lvl1", "--save", ":memory:", "--after", "0.2"});
    ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.err;
    EXPECT_NE(r.err.find("rodaz: no log of this run: cannot write " + (logs / "rodaz.log").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("played 'Lvl1' headless"), std::string::npos) << r.out;
}

} // namespace
