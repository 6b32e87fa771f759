// The level editor in the real window under a virtual X display, driven by real mouse and key
// events: in a copy of the data folder Bilu is found by name, dragged 2 m along the ground by his
// handle, a soldier is added from a template with a click where he goes, and Ctrl+S saves. The
// saved folder then passes `rodaz check`, and a scenario finds both where they were put.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/Runtime.h"
#include "frontend/editor/EditSession.h"
#include "frontend/editor/EditView.h"
#include "game/DataRules.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ReadText.h"

namespace fs = std::filesystem;

namespace {

// `rodaz edit` opens its window 560 px wider than the game's 1280 for the panel.
constexpr int kWindowW = 1840, kWindowH = 720;
constexpr int kViewW = kWindowW - std::max(460, static_cast<int>(kWindowW * 0.3f));

using testkit::readText;

/// Where a point of the world shows in the editor's view, in window pixels.
std::string at(const ed::EditCamera& camera, eng::Vec3 p) {
    float x = 0, y = 0;
    EXPECT_TRUE(camera.project(p, static_cast<float>(kViewW) / kWindowH, x, y));
    return std::to_string(std::lround(x * kViewW)) + " " + std::to_string(std::lround(y * kWindowH));
}

} // namespace

TEST(EditorWindow, BiluMovedAndASoldierAddedWithTheMouseAndKeysAreSavedAndPlayAsPut) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0 ||
        std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed: the editor's window is not tested";
    app::registerAllTypes();
    const fs::path dir = fs::temp_directory_path() / ("rodaz_editor_window_" + std::to_string(::getpid()));
    const fs::path data = dir / "data";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(RODAZ_DATA_DIR, data, fs::copy_options::recursive);
    const std::string before = readText(data / "scenes" / "Lvl1.json");

    // The camera the editor will look through: the level framed, then Bilu once he is found.
    ed::EditSession edit(data.string(), [](eng::ContentLibrary& c) { game::addDataRules(c); });
    std::string err;
    ASSERT_TRUE(edit.open("Lvl1", err)) << err;
    ASSERT_NE(edit.scene().find("Bilu"), nullptr);
    ASSERT_EQ(edit.scene().find("EnemyLv6"), nullptr) << "the name the soldier will get is free";
    const eng::Vec3 bilu = edit.scene().find("Bilu")->position();
    ed::EditCamera camera;
    camera.frame(edit.scene());
    camera.frameOn(bilu);
    const eng::Vec3 moved = bilu + eng::Vec3{2, 0, 0};
    const eng::Vec3 soldier{bilu.x - 3, bilu.y, bilu.z - 3}; // on the half-metre grid, as Bilu is

    const std::string bin = RODAZ_BIN;
    const std::string w = "xdotool mousemove --window $w ";
    // A key held a moment, as a hand does: one let go within the frame it went down is lost to
    // the interface's widgets.
    const std::string enter = "xdotool keydown Return; sleep 0.15; xdotool keyup Return;";
    const std::string script =
        bin + " --data " + data.string() + " edit --scene Lvl1 --size 1280x720 >" + (dir / "out").string() +
        " 2>&1 & pid=$!; " +
        "w=$(xdotool search --sync --name Rodaz | head -1); sleep 1.5; "
        // Found by name: Ctrl+F, his name, Enter; the view looks at him.
        "xdotool key ctrl+f; sleep 0.5; xdotool type Bilu; sleep 0.3; " +
        enter +
        " sleep 0.8; "
        // His place's handle dragged 2 m along x.
        + w + at(camera, bilu) + " mousedown 1; sleep 0.2; " + w + at(camera, (bilu + moved) * 0.5f) +
        "; sleep 0.2; " + w + at(camera, moved) +
        "; sleep 0.3; xdotool mouseup 1; sleep 0.8; "
        // A soldier from a template: Ctrl+T, its name, Enter, then a click where he goes.
        "xdotool key ctrl+t; sleep 0.5; xdotool type EnemyLv6; sleep 0.3; " +
        enter + " sleep 0.5; " + w + at(camera, soldier) +
        " click 1; sleep 0.8; "
        // Saved, and the window closed.
        "xdotool key ctrl+s; sleep 0.8; kill $pid; sleep 1; kill $pid 2>/dev/null; wait $pid";
    std::string output;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::ofstream(data / "scenes" / "Lvl1.json", std::ios::binary) << before; // as it was, each try
        testkit::runCommand("xvfb-run -a -n " + std::to_string(200 + ::getpid() % 700) + " -s '-screen 0 " +
                                std::to_string(kWindowW) + "x" + std::to_string(kWindowH) + "x24' sh -c '" +
                                script + "'",
                            output);
        // A machine too busy for the pauses between the events gets a second go.
        if (readText(data / "scenes" / "Lvl1.json").find("\"EnemyLv6\"") != std::string::npos) break;
    }
    const std::string saved = readText(data / "scenes" / "Lvl1.json");
    ASSERT_NE(saved, before) << "nothing was saved:\n" << output << readText(dir / "out");

    // The edit and nothing else: the line of Bilu and one new line for the soldier (the list's
    // commas aside, which move to let him in).
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::stringstream ss(text);
        for (std::string l; std::getline(ss, l);) {
            if (!l.empty() && l.back() == ',') l.pop_back();
            out.push_back(l);
        }
        return out;
    };
    const auto a = lines(before), b = lines(saved);
    ASSERT_EQ(b.size(), a.size() + 1) << saved;
    int changed = 0;
    for (size_t i = 0, j = 0; i < a.size(); ++i, ++j) {
        if (a[i] == b[j]) continue;
        if (b[j].find("\"EnemyLv6\"") != std::string::npos) {
            ++j; // the added line
            if (a[i] == b[j]) continue;
        }
        ++changed;
        EXPECT_NE(b[j].find("\"name\": \"Bilu\""), std::string::npos) << b[j];
    }
    EXPECT_EQ(changed, 1) << "only Bilu's line changed";

    const std::string rodaz = bin + " --data " + data.string();
    EXPECT_EQ(testkit::runCommand(rodaz + " check", output), 0) << output;
    const fs::path scenario = dir / "edited.json";
    std::ofstream(scenario) << R"({ "scene": "Lvl1", "steps": [
        { "at": 0.1, "expect": "Bilu.position", "is": [)"
                            << moved.x << ", " << moved.y << ", " << moved.z << R"(] },
        { "at": 0.1, "expect": "EnemyLv6.position", "is": [)"
                            << soldier.x << ", " << soldier.y << ", " << soldier.z << R"(] },
        { "at": 0.1, "expect": "EnemyLv6/EnemyHealth.HealthBar", "is": "EnemyLv6/Bar/Fill" } ] })";
    EXPECT_EQ(testkit::runCommand(rodaz + " run " + scenario.string(), output), 0) << output;
    EXPECT_NE(output.find("3 passed, 0 failed"), std::string::npos) << output;
    fs::remove_all(dir);
}

#else
TEST(EditorWindow, NeedsTheWindow) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
