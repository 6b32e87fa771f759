/*
 * Runs the subcommands that need no window: playing a scenario, checking the data files, and
 * showing or clearing a save. The first two build a Runtime with seed 1 and work on its world,
 * while the save command opens a store alone. Each returns 0 on success and prints what stopped it
 * to stderr, with results on stdout. A scenario keeps 1 for failed steps and 2 for a run that
 * could not start or write its dump.
 */
#include "app/Commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Runtime.h"
#include "engine/content/Scenario.h"
#include "engine/content/StateDump.h"
#include "engine/services/Store.h"

namespace app {

namespace {
std::string savePathOr(const CommonOptions& o, const std::string& fallback) {
    return o.savePath.empty() ? fallback : o.savePath;
}
} // namespace

int runScenario(const CommonOptions& o, const std::string& scenario, const std::string& dumpFile,
                bool quiet) {
    std::string error;
    auto rt = Runtime::create({o.dataDir, savePathOr(o, ":memory:"), 1}, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    eng::ScenarioRunner runner(rt->world);
    rt->addScenarioSteps(runner);
    if (!runner.load(scenario, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::printf("0 passed, 1 failed\n");
        return 2;
    }
    // Attached after loading, so the terminal gets the log from the run onwards. The results below
    // print even when quiet.
    if (!quiet) rt->world.log().addSink(eng::Log::terminalSink());
    eng::ScenarioResult result = runner.run();
    // Empties stderr before the results go to stdout, so the two stay in order on a shared
    // terminal.
    std::fflush(stderr);
    for (auto& f : result.failures)
        std::printf("%s\n", f.c_str());
    // An error that ended the run counts as one more failure: 3 passed and 0 failed is printed as
    // "3 passed, 1 failed".
    if (!result.error.empty()) {
        std::printf("%s\n", result.error.c_str());
        ++result.failed;
    }
    if (!dumpFile.empty()) {
        std::ofstream out(dumpFile);
        out << eng::dumpState(rt->world).dump(1) << "\n";
        // A file that could not be opened also ends here, since writing to it leaves the stream
        // failed.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", dumpFile.c_str());
            return 2;
        }
    }
    std::printf("%d passed, %d failed\n", result.passed, result.failed);
    return result.ok() ? 0 : 1;
}

int checkData(const CommonOptions& o) {
    std::string error;
    auto rt = Runtime::create({o.dataDir, ":memory:", 1}, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto problems = rt->content.checkAll(rt->world);
    for (auto& p : problems)
        std::printf("%s\n", p.c_str());
    if (problems.empty()) std::printf("data: all files are valid (%s)\n", rt->content.dataDir().c_str());
    return problems.empty() ? 0 : 1;
}

int saveCommand(const CommonOptions& o, const std::string& action) {
    std::string path = savePathOr(o, eng::defaultSavePath());
    if (action != "show" && action != "reset") {
        std::fprintf(stderr, "save: unknown action '%s' (show or reset)\n", action.c_str());
        return 2;
    }
    std::string error;
    if (action == "show") {
        // Only looking: a missing save stays missing, and a game playing on it may go on.
        std::error_code ec;
        // The error_code form does not throw, so a path that cannot be examined counts as missing.
        // The in-memory name has no file to look for.
        if (path != ":memory:" && !std::filesystem::exists(path, ec)) {
            std::printf("save: %s (none yet)\n", path.c_str());
            return 0;
        }
        auto store = eng::Store::open(path, &error, eng::Store::Access::Read);
        if (!store) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("save: %s\n", path.c_str());
        for (auto& [k, v] : store->all())
            std::printf("%s = %d\n", k.c_str(), v);
        return 0;
    }
    auto store = eng::Store::open(path, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!store->deleteAll()) return 1;
    std::printf("save: %s cleared\n", path.c_str());
    return 0;
}

} // namespace app
