#pragma once
// The subcommands of `rodaz`.
#include <string>
#include <utility>

namespace app {

struct CommonOptions {
    std::string dataDir;
    std::string savePath;
    /// Lets the libraries under the window print their own messages.
    bool verbose = false;
};

int runScenario(const CommonOptions& o, const std::string& scenario, const std::string& dumpFile, bool quiet);
int checkData(const CommonOptions& o);
int saveCommand(const CommonOptions& o, const std::string& action);
/// The workbench beside the game: open at the start, overlays switched on, an object selected.
struct InspectOptions {
    bool open = false;
    std::string overlays, select;
};
/// `rodaz edit`: the scene opened in the editor, the object selected, and a picture to take.
struct EditCommand {
    std::string scene, select, screenshot;
    int frames = 0;
    /// The view's size (`--size`); 0 opens at the kept size or one that fits the display.
    std::pair<int, int> size{0, 0};
};
int edit(const CommonOptions& o, const EditCommand& e);
int play(const CommonOptions& o, const std::string& scene, const std::string& screenshot, double after,
         int frames, const std::string& replayFile = "", const InspectOptions& inspect = {},
         bool uncapped = false, bool measure = false, std::pair<int, int> size = {0, 0});
/// "1280x720" as a window's width and height; false for anything else or a size out of reason.
bool parseWindowSize(const std::string& text, std::pair<int, int>& size);

} // namespace app
