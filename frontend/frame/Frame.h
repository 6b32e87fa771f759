#pragma once
// One frame of the game in a window, as named steps in the order they run:
//
//   takeInput       the platform's events become the player's input (the stick, presses, keys)
//   stepWorld       the world steps, as often and as long as the workbench's clock says
//   buildPicture    the frame's picture, built once from the world it stepped to
//   observe         feedback and sound answer the events the game raised in those steps
//   collectView     the picture becomes the 3D view's figures
//   layOutInterface the interface is laid out over it (and the workbench beside it)
//   handOver        the plan goes to the drawing thread; the frame returns without waiting
//
// Everything the loop keeps from frame to frame lives in this object, and nothing in a frame
// waits for an event, so the same call serves the desktop's loop (platform/Window.cpp) and a
// browser calling it once per animation frame. The frame owns its picture: input hit-tests it
// as it was drawn, the interface draws it, nothing builds another.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/services/ConfigFile.h"
#include "frontend/frame/FramePlan.h"
#include "frontend/frame/Platform.h"
#include "frontend/frame/RenderThread.h"
#include "frontend/hud/Hud.h"
#include "frontend/hud/Settings.h"
#include "frontend/hud/TypeSet.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/EventLog.h"
#include "frontend/picture/Feedback.h"
#include "frontend/picture/Picture.h"
#include "frontend/sound/SoundCues.h"
#include "frontend/view/LevelThumbnails.h"
#include "frontend/view/SceneView.h"
#include "frontend/workbench/Workbench.h"

namespace fe {

struct FrameOptions {
    /// Write a PNG of the window to this file after `frames` frames, then stop.
    std::string screenshot;
    int frames = 60;
    /// Without a screenshot: stop after this many frames (0: play until the game quits).
    int closeAfter = 0;
    /// Every frame is drawn, even one the same as the last (no vsync, no pacing: the loop's own).
    bool uncapped = false;
    /// Steps the world by 1/60 s a frame whatever the clock says (a replay plays as recorded).
    bool fixedStep = false;
    /// Opens the workbench beside the game (F1 opens and closes it in any run).
    bool inspect = false;
    /// Overlays switched on at the start ("all", or names joined by commas) and the object selected.
    std::string overlays, select;
    /// The player's settings file ("" keeps them in memory only).
    std::string settingsFile;
    /// The interface's language for this run ("fr"); empty: the settings', else the environment's.
    std::string language;
    /// Opens a level's scene in a world of its own, for the level cards' thumbnails.
    std::function<std::shared_ptr<eng::World>(const std::string& scene)> openScene;
    /// The editor: the scene it opens at the start (`rodaz edit`), its rules and play from here.
    EditOptions edit;
};

class Frame : private PlatformEvents {
  public:
    enum class Outcome { Going, Done, Failed };

    /// Needs the platform's window, drawing context and interface context made.
    Frame(eng::World& world, Platform& platform, FrameOptions options);
    ~Frame() override;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    /// Runs one frame. Going while the game plays; Done once it quit, the window closed, the
    /// screenshot was written or the frames asked for ran; Failed with message().
    Outcome run();

    const std::string& message() const { return message_; }
    /// Frames run so far.
    int framesRun() const { return framesRun_; }
    /// The frame's picture as last built (tests look at it).
    const pic::Picture& picture() const { return picture_; }
    const InputMapper& input() const { return input_; }
    /// The settings panel's own rows (a browser's tests tap them where they are drawn).
    const SettingsPanel& settingsPanel() const { return settingsPanel_; }
    /// Waits until the drawing thread has drawn what it was handed.
    void finishDrawing() { drawing_.wait(); }

  private:
    /// What one frame works out about the window before its steps.
    struct Screen {
        Platform::Size size;
        int gameWidth = 0, gamePixelWidth = 0; // the part left beside the workbench
    };

    // The steps, in order.
    void takeInput();
    void stepWorld(float seconds);
    void buildPicture();
    void observe();
    void collectView();
    void layOutInterface();
    void handOver(double now, bool shot);

    /// The frame's length of game time: the clock's, or 1/60 s where the run must repeat.
    float frameSeconds(double now);
    void bakeType(bool first);
    /// The interface speaks `code` from now on (its words, its glyphs baked with the next type).
    void speak(const std::string& code);
    std::string chosenLanguage() const;
    /// The player's settings from their file, an older save's moved there first.
    PlayerSettings loadSettings();
    void setFullScreen(bool on);
    bool overPanel(float x) const { return workbench_.open && x >= screen_.gameWidth; }
    Outcome finish(bool shot);

    // PlatformEvents: what the platform's events become.
    void quit() override;
    void focusLost() override;
    void away(bool left) override;
    void pointer(PointerPhase phase, int pointer, eng::Vec2 at) override;
    void key(const std::string& name, bool down, bool repeat) override;
    void mouseButton(int button, PointerPhase phase, eng::Vec2 at) override;
    void mouseLeft() override;
    void wheel(float notches) override;
    /// The world shown: the edit's while the editor edits, else the one that plays.
    eng::World& shown() { return workbench_.shownWorld(); }
    void padButton(const std::string& name, bool down) override;
    void padStick(eng::Vec2 axes) override;

    eng::World& world_;
    Platform& platform_;
    const FrameOptions options_;
    std::string message_;
    bool failed_ = false;

    TypeSet type_;
    std::shared_ptr<eng::Words> words_;
    eng::ConfigFile settingsFile_;
    PlayerSettings settings_;
    SettingsPanel settingsPanel_;
    Workbench workbench_;
    pic::EventLog events_;
    InputMapper input_;
    pic::Picture picture_; // the frame's: built once a frame, after the world steps
    pic::Feedback feedback_;
    std::optional<SoundCues> cues_; // only where someone can hear
    SceneView sceneView_;
    ViewFrame view_;
    LevelThumbnails thumbnails_;
    Hud hud_;

    Screen screen_;
    double last_ = 0, now_ = 0;
    int framesRun_ = 0, counted_ = 0; // counted: towards a screenshot or closing
    bool fullscreen_ = false, awake_ = false, selectPending_ = false;
    bool quitWarned_ = false; // a close asked for once over edits not saved
    /// Fingerprints of the 3D view and the interface last shown, and when.
    uint64_t shownScene_ = 0, shownUi_ = 0;
    double shownAt_ = -1e9;
    uint64_t sceneFingerprint_ = 0;
    bool sceneChanged_ = true;
    const pic::Element* backdrop_ = nullptr;

    FramePlan plans_[2];
    int planned_ = 0; // the plan handed over last; the other is free to fill
    // Last: made after everything holding drawing objects, so it hands the context back first.
    RenderThread drawing_;
};

} // namespace fe
