// Each test process keeps its settings, log and saves in a home of its own, made fresh and taken
// away at its end: never the developer's (a window test that switches full screen would leave the
// player's game in full screen), and never another test's (a window size one test leaves would
// move the buttons another test clicks).
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct TestHome {
    std::filesystem::path root;
    TestHome() {
        std::string where = (std::filesystem::temp_directory_path() / "rodaz-test-home-XXXXXX").string();
        if (!::mkdtemp(where.data())) return;
        root = where;
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    ~TestHome() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
} home;

} // namespace
