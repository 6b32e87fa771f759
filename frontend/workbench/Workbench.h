#pragma once
// The workbench beside the game (F1, or `rodaz play --inspect`): the scene tree with every
// component's fields read and edited through the same slots scenario paths use, overlays over
// the 3D view, its own pause, single steps and slow motion, the log, the process-wide values, the
// store and the pending continuations, and a recorder that writes what was played as a scenario.
// It changes the game only where a designer edits a value, as a scenario's `set` step would.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "frontend/view/SceneView.h"
#include "frontend/workbench/EditMode.h"
#include "frontend/workbench/WorkbenchModel.h"

namespace fe {

class Workbench {
  public:
    explicit Workbench(eng::World& world, EditOptions editOptions = {});

    bool open = false;
    WorkbenchClock clock;
    ScenarioRecorder recorder;
    OverlaySwitches overlays;
    /// The view steps back and up from the game's camera, so that camera's frustum shows.
    bool behindCamera = false;
    std::string recordFile = "recorded.json";
    /// The world steps only whole frames of 1/60 s (a replay in the window), slow motion too.
    bool wholeFrames = false;
    /// The edit mode: while it edits, the level stands still and the view shows the edit.
    EditMode edit;

    /// Opens the playing scene (or `scene`) in the editor; false with a message.
    bool startEditing(const std::string& scene, std::string& error);
    /// The edit is shown and the level stopped.
    bool editing() const { return edit.editing(); }
    /// The world the window shows: the edit's while editing, else the one that plays.
    eng::World& shownWorld() { return edit.editing() ? edit.world() : world_; }
    /// F5: plays the edit from here, or comes back to it (a recording of the play stops).
    void togglePlayFromHere();

    /// Switches overlays on by a comma-separated list ("all", "colliders", "navmesh", "agents",
    /// "waypoints", "frustum", "labels", "behind"); false with the unknown name.
    bool switchOverlays(const std::string& list, std::string& unknown);
    /// Selects the object at a path (false when there is none).
    bool select(const std::string& path);

    /// The part of the window's width the game keeps while the workbench is open beside it.
    int gameWidth(int windowWidth) const;
    /// The steps the world takes in one window frame of `windowSeconds`: that frame alone while
    /// the workbench is closed and nothing is recorded, else what its clock (pause, single
    /// steps, slow motion, whole frames) allows. Each step goes between the recorder's
    /// beforeStep() and afterStep().
    std::vector<float> steps(float windowSeconds);
    /// The window's own view changes (never the game's camera).
    void adjustView(ViewFrame& frame) const;
    /// Draws the panel at the right of the window and the overlays over the game's part.
    void draw(const ViewFrame& frame, int windowWidth, int windowHeight);

  private:
    void drawTime();
    void drawRecord();
    void drawRecordSave();
    void drawTree();
    void drawObject(eng::GameObject& o);
    void drawValues();
    void drawLog();
    void drawOverlaySwitches();
    void drawOverlays(const ViewFrame& frame, int gameW, int height);
    void drawEditSwitch();
    /// An editor for one text-shown value; true with the text on Enter.
    bool textEditor(const std::string& id, const std::string& current, std::string& entered);

    eng::World& world_;
    WorkbenchLog log_;
    eng::Ref<eng::GameObject> selected_;
    char search_[128] = "";
    char logFilter_[128] = "";
    bool errorsOnly_ = false;
    char expectPath_[256] = "";
    std::string editingId_, editBuffer_;
    std::string message_;
    char recordBuffer_[256] = "";
    std::string recordShown_; // recordFile as last put in the buffer
    OverlayScene overlayScene_;
    /// The process-wide values the current scene began with (a recording starts from them).
    std::shared_ptr<eng::Json> sceneStartValues_;
};

} // namespace fe
