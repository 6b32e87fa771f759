#pragma once
// The game in a real window on the desktop: SDL2 with OpenGL 3.3 core and Dear ImGui (the
// platform of SdlPlatform.h), running the frame (frame/Frame.h) about 60 times a second.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "frontend/workbench/EditMode.h"

namespace fe {

struct WindowOptions {
    /// Write a PNG of the window to this file after `frames` frames, then close.
    std::string screenshot;
    int frames = 60;
    /// Without a screenshot: close after this many frames (0: play until the game quits).
    int closeAfter = 0;
    /// No vsync and no pacing: as many frames as the machine draws.
    bool uncapped = false;
    /// Prints the frame rate and the share of a core the whole process took at the end.
    bool measure = false;
    /// Steps the world by 1/60 s a frame whatever the clock says (a replay plays as recorded).
    bool fixedStep = false;
    /// The game's size asked for (`--size`); 0 opens at the kept size or one that fits the display.
    int width = 0, height = 0;
    /// Pixels added at the right for the workbench's panel.
    int besideWidth = 0;
    /// Lets SDL and the sound and display libraries print their own messages.
    bool verbose = false;
    /// Opens the workbench beside the game (F1 opens and closes it in any run).
    bool inspect = false;
    /// Overlays switched on at the start ("all", or names joined by commas) and the object selected.
    std::string overlays, select;
    /// The player's settings file ("" keeps them in memory only).
    std::string settingsFile;
    /// Opens a level's scene in a world of its own, for the level selection's pictures.
    std::function<std::shared_ptr<eng::World>(const std::string& scene)> openScene;
    /// The editor: the scene it opens at the start (`rodaz edit`), its rules and play from here.
    EditOptions edit;
};

enum class WindowOutcome { Closed, NoDisplay, Failed };

/// Runs until the game quits or the window closes. `message` says why on NoDisplay or Failed.
WindowOutcome runWindow(eng::World& world, const WindowOptions& options, std::string& message);

} // namespace fe
