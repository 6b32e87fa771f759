#pragma once
// The workbench's edit mode (its Edit switch, or `rodaz edit`): the level stops and the editor's
// model (editor/) is shown in its place, seen through a free camera that orbits, pans and zooms
// with the mouse, the keys or two fingers. Objects are picked in the view or in the tree, dragged
// by their handles, typed in as numbers, added from a template, copied, removed and moved under
// another; every change is a step that undoes, the rules' messages stand beside the objects they
// name, and Ctrl+S writes the scene's own file. This is the window's half: what a click, a drag or
// a key means here; what a change does is the model's.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/FieldList.h"
#include "engine/core/World.h"
#include "frontend/editor/EditHandles.h"
#include "frontend/editor/EditSession.h"
#include "frontend/editor/EditView.h"
#include "frontend/editor/TemplateSummary.h"
#include "frontend/input/InputMapper.h"
#include "frontend/view/Mat4.h"
#include "frontend/view/SceneView.h"

struct ImDrawList;

namespace fe {

struct EditOptions {
    /// The scene opened in the editor at the start ("": none until the workbench's switch).
    std::string scene;
    /// The object selected (and looked at) at the start.
    std::string select;
    /// Gives an edit's library the game's data rules (those `rodaz check` holds the levels to).
    std::function<void(eng::ContentLibrary&)> addRules;
    /// The library the playing world builds its scenes from: play from here hands it the edit.
    eng::ContentLibrary* playing = nullptr;
};

class EditMode {
  public:
    EditMode(eng::World& playing, EditOptions options);

    /// Opens `scene` of the playing world's data folder; false with a message.
    bool open(const std::string& scene, std::string& error);
    /// An edit is open (shown, or played from).
    bool active() const { return session_ && on_; }
    /// The edit is shown and the level stopped.
    bool editing() const { return active() && !playing_; }
    bool playingFromHere() const { return active() && playing_; }
    /// Leaves the edit (kept, to come back to) and lets the level play again.
    void leave() { on_ = false; }
    /// Comes back to the edit left, if its scene is still the one asked for.
    bool resume(const std::string& scene);

    ed::EditSession* session() { return session_.get(); }
    eng::World& world() { return session_->world(); }
    const std::string& selected() const { return selected_; }
    void select(const std::string& path);
    /// What the last action said (a refusal, a save).
    const std::string& message() const { return message_; }
    void say(const std::string& message) { message_ = message; }
    /// True while the edit holds changes not saved.
    bool unsaved() const { return session_ && session_->unsaved(); }

    /// F5: plays the edit from here in the playing world (not saved), or comes back to it. Coming
    /// back puts the process-wide values as they were when the play began, so the next play starts
    /// as this one did: a tour left halfway would keep the controls hidden in every play after it.
    bool togglePlay();

    // ---- input over the view: the game's part of the window, `width` x `height` ----
    void setView(float width, float height);
    void pointer(PointerPhase phase, int id, eng::Vec2 at);
    /// The mouse's middle (2) and right (3) buttons: the right orbits, the middle pans.
    void mouseButton(int button, PointerPhase phase, eng::Vec2 at);
    void wheel(float notches);
    /// The mouse left the view (the window, or onto the panel): no handle is under it now.
    void mouseLeft() { hovering_ = false; }
    /// A key by the engine's name; every key is the editor's while it is shown.
    void key(const std::string& name, bool down, bool repeat);
    /// The window lost the keyboard: modifiers let go, a drag dropped.
    void releaseAll();

    /// The free camera, and the selection's handles as marks.
    void adjustView(ViewFrame& frame) const;
    /// The editor's part of the workbench's panel.
    void drawPanel(bool& navMesh, bool& colliders);
    /// The rules' messages beside their objects, over the view.
    void drawMessages(ImDrawList* list, const Mat4& viewProj, float width, float height, float fontSize);

    const ed::EditCamera& camera() const { return camera_; }
    ed::Tool tool() const { return tool_; }
    ed::Snap snap() const;

  private:
    struct Press {
        enum Kind { None, Pending, Handle, Orbit, Pan } kind = None;
        int pointer = -1;
        eng::Vec2 start, last;
        ed::Handle handle;
        bool moved = false;
    };
    void press(int pointer, eng::Vec2 at, bool pan);
    void move(int pointer, eng::Vec2 at);
    void release(int pointer, eng::Vec2 at);
    void cancelPress();
    void ray(eng::Vec2 at, eng::Vec3& from, eng::Vec3& dir) const;
    /// Where the ray meets the ground it points at (the top of a floor, else height 0).
    bool groundUnder(eng::Vec2 at, eng::Vec3& point);
    std::vector<ed::Handle> handles() const;
    /// The handle of `hs` under the mouse, which a press there would take, or -1.
    int hovered(const std::vector<ed::Handle>& hs) const;
    void placeAt(eng::Vec2 at);
    void afterCommand(bool ok, const std::string& done = "");
    void undo();
    void redo();
    void save();
    void copySelected();
    void removeSelected();
    void findFirst();
    void drawTree();
    void drawObject(eng::GameObject& o);
    bool typedField(const eng::FieldSlot& s, const std::string& id, eng::Json& next);
    void later(std::function<void()> f) { later_.push_back(std::move(f)); }
    /// The process-wide values as the play from here found them.
    void putValuesBack();
    /// What the template is, in a line (read once an edit).
    const ed::TemplateSummary& summaryOf(const std::string& name);

    eng::World& playingWorld_;
    EditOptions options_;
    std::unique_ptr<ed::EditSession> session_;
    bool on_ = false, playing_ = false;
    /// The process-wide values as the play from here began.
    eng::Json valuesBefore_;
    ed::EditCamera camera_;
    std::string selected_, message_;
    ed::Tool tool_ = ed::Tool::Move;
    bool gridOn_ = true, floorOn_ = true, angleOn_ = true;
    float grid_ = 0.5f, angle_ = 15;
    float viewW_ = 1, viewH_ = 1;
    bool ctrl_ = false, shift_ = false;
    Press press_;
    /// Where the mouse is over the view, while it is (fingers have no hover).
    bool hovering_ = false;
    eng::Vec2 hoverAt_;
    std::map<int, eng::Vec2> touches_;
    float pinch_ = 0;
    eng::Vec2 pinchMid_;
    /// A template chosen to add: the next click in the view places it.
    std::string placing_;
    bool focusFind_ = false, focusAdd_ = false, scrollToSelection_ = false;
    char find_[128] = "", add_[128] = "";
    std::map<std::string, ed::TemplateSummary> summaries_;
    std::string editingId_, editBuffer_;
    std::vector<std::function<void()>> later_;
};

} // namespace fe
