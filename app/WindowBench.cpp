/*
 * Measures the real window by starting this same program again under a virtual display and reading
 * the figures it prints. Each measurement builds a command line, spawns it with both outputs going
 * into one pipe, and scans the lines for the frame rate and processor share. The main menu is run
 * once at normal pace and judged by its share of a core; level 2 is run three times uncapped and
 * judged by its middle frame rate. Without a window or xvfb-run nothing is measured and the result
 * still counts as met.
 */
#include "app/WindowBench.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace app {

#ifdef RODAZ_HAS_FRONTEND
namespace {

/// Runs this very program's window under a virtual display and reads the line it prints at the
/// end: frames a second and the share of a core. False with the output when there is none.
/// Started without a shell, so a data folder's name is only ever an argument.
bool measureWindow(const CommonOptions& o, const std::vector<std::string>& args, double& fps, double& core,
                   std::string& output) {
    char self[4096] = {};
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        output = "cannot find this program's own file";
        return false;
    }
    // The software renderer whatever the machine has, at the window's own size.
    std::vector<std::string> argv{"xvfb-run",
                                  "-a",
                                  "-s",
                                  "-screen 0 1280x720x24",
                                  "env",
                                  "LIBGL_ALWAYS_SOFTWARE=1",
                                  std::string(self, size_t(n))};
    // The data folder belongs to the program's top-level options, so it must come before the play
    // subcommand.
    if (!o.dataDir.empty()) argv.insert(argv.end(), {"--data", o.dataDir});
    argv.insert(argv.end(), {"play", "--save", ":memory:", "--measure"});
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, which must stay unchanged until the spawn; the
    // null marks the end of the list.
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) {
        output = "cannot make a pipe for xvfb-run";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "xvfb-run", &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its writing end, or the reading loop would never see the end of the
    // output.
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        output = "cannot start xvfb-run";
        return false;
    }
    FILE* p = fdopen(fds[0], "r");
    char line[512];
    bool found = false;
    while (p && std::fgets(line, sizeof line, p)) {
        output += line;
        int frames = 0;
        double seconds = 0;
        // Only a line giving all four numbers counts: "600 frames in 2.0 s: 300.0 frames a second,
        // 90.0% of a core" sets fps to 300 and core to 90.
        if (std::sscanf(line, "%d frames in %lf s: %lf frames a second, %lf%% of a core", &frames, &seconds,
                        &fps, &core) == 4)
            found = true;
    }
    // Closing the stream also closes its descriptor, so the bare close is only for a failed
    // fdopen.
    p ? std::fclose(p) : close(fds[0]);
    int status = 0;
    // Collects the ended child; success rests on the figures line, not on its exit status.
    waitpid(pid, &status, 0);
    return found;
}

} // namespace
#endif

bool benchWindow(const CommonOptions& o) {
    std::printf("\nThe window, software renderer, 1280 x 720 under a virtual display:\n");
#ifndef RODAZ_HAS_FRONTEND
    (void)o;
    std::printf("  not measured: this build has no window\n");
    return true;
#else
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        std::printf("  not measured: xvfb-run is not installed (package xvfb)\n");
        return true;
    }
    bool met = true;
    double fps = 0, core = 0;
    std::string output;
    if (measureWindow(o, {"--frames", "600"}, fps, core, output)) {
        std::printf("  main menu, 600 frames at 60 a second: %.0f%% of a core (target <= 15%%): %s\n", core,
                    core <= 15 ? "met" : "MISSED");
        met = met && core <= 15;
    } else {
        std::printf("  main menu: not measured:\n%s", output.c_str());
        met = false;
    }
    // The middle of three runs: the machine's other work shows in any one of them.
    std::vector<double> rates;
    for (int run = 0; run < 3; ++run) {
        output.clear();
        if (!measureWindow(o, {"--scene", "Lvl2", "--uncapped", "--frames", "600"}, fps, core, output)) {
            std::printf("  level 2 uncapped: not measured:\n%s", output.c_str());
            return false;
        }
        rates.push_back(fps);
    }
    // Sorted, the middle rate sits at index 1: runs of 310, 290 and 305 give 305, which meets the
    // target.
    std::sort(rates.begin(), rates.end());
    std::printf("  level 2 uncapped, 600 frames, middle of 3 runs (%.0f, %.0f, %.0f): %.0f frames a second "
                "(target >= 300): %s\n",
                rates[0], rates[1], rates[2], rates[1], rates[1] >= 300 ? "met" : "MISSED");
    return met && rates[1] >= 300;
#endif
}

} // namespace app
