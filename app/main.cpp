// rodaz: play the game, run scenarios headless, check data, manage the save.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/Autoplay.h"
#include "app/Bench.h"
#include "app/Commands.h"
#include "app/Monkey.h"
#include "app/RunLog.h"
#include "engine/content/DataFile.h"
#include "engine/services/ConfigFile.h"
#include "engine/services/Store.h"

namespace {

/// A usage error: the message, the usage line of the command it was in and where help is, exit 2.
int usageError(const CLI::App& cli, const CLI::ParseError& e) {
    const CLI::App* in = &cli;
    std::string name = "rodaz";
    while (!in->get_subcommands().empty()) {
        in = in->get_subcommands().back();
        name += " " + in->get_name();
    }
    std::fprintf(stderr, "%s: %s\n%s", name.c_str(), e.what(), CLI::Formatter().make_usage(in, name).c_str());
    std::fprintf(stderr, "Run '%s --help' for more.\n", name.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"rodaz - a 3D action brawler. Alone, `rodaz` plays the game in a window, as `rodaz play` "
                 "does; the other subcommands run it headless for tests.",
                 "rodaz"};
    cli.footer("--data may stand before or after the subcommand. Every subcommand takes --help.");
    // `rodaz` alone plays; global options are taken after the subcommand too.
    cli.require_subcommand(0, 1);
    cli.fallthrough();
    cli.set_version_flag("--version", "rodaz " RODAZ_VERSION ", save schema " +
                                          std::to_string(eng::Store::kSchemaVersion));
    app::CommonOptions common;
    cli.add_option("--data", common.dataDir, "Folder of the game's data (default: the built-in data folder)");
    size_t maxDataBytes = 0;
    cli.add_option("--max-data-size", maxDataBytes, "Largest data file read, such as 8MB (default 4MB)")
        ->transform(CLI::AsSizeValue(false));

    std::string scene, screenshot, scenario, dump, action;
    double after = 0;
    int frames = 0;
    bool quiet = false;

    auto* play = cli.add_subcommand("play", "Play the game in a window (scene 0 unless --scene)");
    play->add_option("--scene", scene, "Scene name or build number to start in");
    play->add_option("--save", common.savePath, "Save file (default: the user's data folder)");
    play->add_option("--screenshot", screenshot, "Write a PNG of the window and exit");
    play->add_option("--after", after,
                     "Seconds of game time before the screenshot (or before a headless play ends)");
    play->add_option("--frames", frames, "Frames before the screenshot (or before the window closes)");
    std::string playReplay;
    play->add_option("--replay", playReplay, "Play a recorded run back in the window");
    bool uncapped = false;
    play->add_flag("--uncapped", uncapped, "Draw as fast as the machine can and print the frame rate");
    bool measure = false;
    play->add_flag("--measure", measure,
                   "At the end print the frame rate and the share of a core the window took");
    app::InspectOptions inspect;
    play->add_flag("--inspect", inspect.open, "Open the workbench beside the game (F1 opens and closes it)");
    play->add_option(
        "--overlays", inspect.overlays,
        "Workbench overlays to switch on: all, or colliders,navmesh,agents,waypoints,frustum,labels,behind");
    play->add_option("--select", inspect.select, "Object path the workbench selects at the start");
    play->add_flag("--verbose", common.verbose, "Show the sound and display libraries' own messages");
    std::string windowSize;
    const auto isWindowSize = [](const std::string& text) {
        std::pair<int, int> size;
        return app::parseWindowSize(text, size)
                   ? std::string()
                   : "'" + text + "' is no size: WIDTHxHEIGHT, 320x200 to 16384x16384";
    };
    play->add_option("--size", windowSize,
                     "Open the window at WIDTHxHEIGHT pixels (the screenshot's size too)")
        ->check(isWindowSize);

    app::EditCommand editOptions;
    auto* edit = cli.add_subcommand(
        "edit",
        "Edit a scene in the window: move, add and remove objects, undo, save its file, play it from there");
    edit->add_option("--scene", editOptions.scene, "Scene name (a file of the data folder's scenes/)")
        ->required();
    edit->add_option("--select", editOptions.select, "Object path selected (and looked at) at the start");
    edit->add_option("--save", common.savePath, "Save file the edit plays on (default: in memory)");
    std::string editSize;
    edit->add_option("--size", editSize, "Open the view at WIDTHxHEIGHT pixels, the panel beside it")
        ->check(isWindowSize);
    edit->add_option("--screenshot", editOptions.screenshot, "Write a PNG of the window and exit");
    edit->add_option("--frames", editOptions.frames,
                     "Frames before the screenshot (or before the window closes)");
    edit->add_flag("--verbose", common.verbose, "Show the sound and display libraries' own messages");

    auto* run = cli.add_subcommand("run", "Run a scenario file headless and check its expectations");
    run->add_option("scenario", scenario, "Scenario file")->required();
    run->add_option("--save", common.savePath, "Save file (default: in memory)");
    run->add_option("--dump", dump, "Write the final state as JSON to this file");
    run->add_flag("--quiet", quiet, "Do not print the game's log");

    auto* check = cli.add_subcommand("check", "Validate every data file");

    auto* save = cli.add_subcommand("save", "Show or reset the save");
    save->add_option("action", action, "show or reset")->required()->check(CLI::IsMember({"show", "reset"}));
    save->add_option("--save", common.savePath, "Save file (default: the user's data folder)");

    std::string replayFile;
    auto* replay =
        cli.add_subcommand("replay", "Play a recorded run back headless and print its final state hash");
    replay->add_option("file", replayFile, "Replay file")->required();
    replay->add_flag("--quiet", quiet, "Do not print the game's log");

    app::MonkeyOptions monkeyOptions;
    auto* monkey =
        cli.add_subcommand("monkey", "Play a scene with seeded random input, checking the game's rules");
    monkey->add_option("scene", monkeyOptions.scene, "Scene name")->required();
    monkey->add_option("--seed", monkeyOptions.seed, "Random seed");
    monkey->add_option("--minutes", monkeyOptions.minutes, "Minutes of play (default 30)");
    monkey->add_option("--record", monkeyOptions.record, "Write the run as a replay file");
    monkey->add_option("--min-played", monkeyOptions.minPlayed,
                       "Least share (0 to 1) of frames played in the scene, not paused or elsewhere");

    app::AutoplayOptions autoOptions;
    auto* autoplay = cli.add_subcommand("autoplay", "A bot plays the game headless, as a player would");
    autoplay->add_option("--from", autoOptions.from, "Scene to start in (default: the main menu)");
    autoplay->add_option("--until", autoOptions.until, "Stop when this scene is reached (default: Credits)");
    autoplay->add_option("--seed", autoOptions.seed, "Random seed");
    autoplay->add_option("--record", autoOptions.record, "Write the run as a replay file");
    autoplay->add_option("--save", common.savePath, "Save file (default: in memory)");
    autoplay->add_option("--minutes-per-scene", autoOptions.minutesPerScene,
                         "Give up after this long in one scene");
    autoplay->add_flag(
        "--log", [&](int64_t) { autoOptions.quiet = false; }, "Print the game's log");
    autoplay->add_flag("--explain", autoOptions.explain, "Print what the bot is after, once a second");
    autoplay->add_option("--bodies-apart", autoOptions.bodiesApart,
                         "Fail when an agent comes nearer the heroine than this share of their radii sum");

    double benchSeconds = 300;
    auto* bench =
        cli.add_subcommand("bench", "Measure each level's frame cost, load time and memory, and the store");
    bench->add_option("--seconds", benchSeconds, "Game seconds of play per level at most (default 300)");
    double arenaSeconds = 60;
    bench->add_option("--arena-seconds", arenaSeconds, "Game seconds of the arena's chase (default 60)");
    std::string benchOnly;
    bench->add_option("--only", benchOnly, "Measure one part: levels, arena, store or window")
        ->check(CLI::IsMember({"levels", "arena", "store", "window"}));
    std::vector<int> arenaSizes;
    bench->add_option("--arena-soldiers", arenaSizes, "The arena's crowd sizes (default 100 1000 10000)")
        ->check(CLI::Range(2, 100000));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e); // --help, --version
        return usageError(cli, e);
    }
    eng::setMaxDataFileBytes(maxDataBytes);
    if (*bench) {
        app::BenchParts parts;
        if (!benchOnly.empty())
            parts = {benchOnly == "levels", benchOnly == "arena", benchOnly == "store",
                     benchOnly == "window"};
        if (!arenaSizes.empty()) parts.arenaSizes = arenaSizes;
        return app::benchCommand(common, parts, benchSeconds, arenaSeconds);
    }
    if (*autoplay) return app::autoplayCommand(common, autoOptions);
    if (*replay) return app::replayCommand(common, replayFile, quiet);
    if (*monkey) return app::monkeyCommand(common, monkeyOptions);
    if (*play || cli.get_subcommands().empty()) {
        // Often started from the desktop, with no terminal to read: what it prints is kept too.
        auto runLog = app::RunLog::start(eng::userStateDir(), "rodaz " RODAZ_VERSION ", save schema " +
                                                                  std::to_string(eng::Store::kSchemaVersion) +
                                                                  ", built by compiler " __VERSION__);
        std::pair<int, int> size{0, 0};
        if (!windowSize.empty()) app::parseWindowSize(windowSize, size);
        return app::play(common, scene, screenshot, after, frames, playReplay, inspect, uncapped, measure,
                         size);
    }
    if (*edit) {
        if (!editSize.empty()) app::parseWindowSize(editSize, editOptions.size);
        return app::edit(common, editOptions);
    }
    if (*run) return app::runScenario(common, scenario, dump, quiet);
    if (*check) return app::checkData(common);
    if (*save) return app::saveCommand(common, action);
    return 2;
}
