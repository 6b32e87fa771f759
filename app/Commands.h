#pragma once
// The subcommands of `rodaz`.
#include <string>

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
int play(const CommonOptions& o, const std::string& scene, const std::string& screenshot, double after,
         int frames, const std::string& replayFile = "");

} // namespace app
