#pragma once
// An edit of one scene, with no window: the scene built from its text and left still (no behaviour
// runs), commands that change it, each one step of a history that undoes and redoes without limit,
// and the scene's own file written back when asked. After every change the scene is built again
// from the text the change gives (so what is shown is what would be saved), and the data rules of
// `rodaz check` and the navigation build run on it, their messages kept by the object they name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/SceneWriter.h"
#include "engine/core/World.h"

namespace ed {

/// How a move or a turn lands.
struct Snap {
    /// Metres between grid lines across the ground (x and z); 0: no grid.
    float grid = 0;
    /// Stands the object on the highest ground under it.
    bool toFloor = false;
    /// Degrees a turn goes by; 0: any angle.
    float angle = 0;
};

/// A message of the rules or of the navigation build, by the object it names ("" for the scene).
struct EditMessage {
    std::string object;
    std::string text;
};

class EditSession {
  public:
    /// `addRules` gives the session's content library the game's data rules (those `rodaz check`
    /// holds the levels to); without it only the engine's own checks run.
    explicit EditSession(std::string dataDir, std::function<void(eng::ContentLibrary&)> addRules = {});

    /// Opens scene `name` of the data folder; false with a message (naming the file) when it
    /// cannot be read or built.
    bool open(const std::string& name, std::string& error);

    eng::World& world() { return world_; }
    eng::Scene& scene() { return world_.scene(); }
    eng::ContentLibrary& content() { return content_; }
    const std::string& sceneName() const { return name_; }
    /// The scene's text as it stands, saved or not.
    const std::string& text() const { return text_; }
    /// True when the text differs from the file as last read or saved.
    bool unsaved() const { return text_ != savedText_; }
    const eng::SceneRecord& record() const { return record_; }

    // ---- commands: each is one step of the history; false with a message, nothing changed ----
    /// Puts the object at a place in the world.
    bool moveTo(const std::string& path, eng::Vec3 worldPosition, const Snap& snap = {});
    /// Turns the object to angles (degrees: pitch, yaw, roll) relative to its parent.
    bool turnTo(const std::string& path, eng::Vec3 degrees, const Snap& snap = {});
    bool scaleTo(const std::string& path, eng::Vec3 scale);
    /// A copy of data/templates/NAME.json at a place, under `parentPath` ("": at the top).
    bool addFromTemplate(const std::string& templateName, eng::Vec3 worldPosition,
                         const std::string& parentPath = "", const Snap& snap = {});
    /// A copy of an object of the scene, `offset` away; references inside it name the copy's own.
    bool copy(const std::string& path, eng::Vec3 offset);
    bool remove(const std::string& path);
    /// Moves the object under another (`newParentPath` "": to the top), keeping its place.
    bool reparent(const std::string& path, const std::string& newParentPath);
    /// Sets a field as the workbench does, through the slots scenario paths use: `slot` is
    /// "Type.field" (or "Type.enabled").
    bool setField(const std::string& path, const std::string& slot, const eng::Json& value);
    bool setActive(const std::string& path, bool on);
    bool rename(const std::string& path, const std::string& name);
    /// Any change as one step (a handle dragged): `change` acts on the scene and returns false
    /// with a message to give up.
    bool change(const std::string& label, const std::function<bool(eng::Scene&, std::string&)>& change);

    /// Builds the scene again from the text, dropping what was changed in it outside a command
    /// (a drag shown as it goes and then let go of elsewhere).
    bool revert();

    /// The path of the object the last command acted on (a new object's, a moved one's new path).
    const std::string& focus() const { return focus_; }
    /// The message of the last command that failed.
    const std::string& lastError() const { return error_; }
    /// Fails a command made of others before it starts: false, with `message` as lastError().
    bool refuse(const std::string& message) { return fail(message); }

    // ---- history ----
    /// One change: the text it replaced at `at` and the text it put there.
    struct Step {
        std::string label;
        size_t at = 0;
        std::string before, after;
    };
    bool undo();
    bool redo();
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }
    /// How many of `steps()` are in effect (the rest were undone).
    size_t done() const { return done_; }

    /// Writes the text over the scene's file (a file beside it renamed over it). Refused when the
    /// file was changed by someone else since it was read.
    bool save(std::string& error);

    // ---- rules and navigation, as of the last change ----
    const std::vector<EditMessage>& messages() const { return messages_; }
    /// The messages naming the object at `path`.
    std::vector<const EditMessage*> messagesFor(const std::string& path) const;
    /// How long the rules and the navigation build took after the last change, in seconds.
    double checkSeconds() const { return checkSeconds_; }
    double navSeconds() const { return navSeconds_; }

    /// Play from here: `playing` (the library of a world that plays) builds this scene as it
    /// stands in the edit, saved or not; the edit itself is left as it is.
    void playIn(eng::ContentLibrary& playing) const { playing.setSceneText(name_, text_); }

    /// Where a move to `p` lands with `snap` (in whole millimetres).
    eng::Vec3 snapPoint(eng::Vec3 p, const Snap& snap) { return snapped(p, snap); }
    /// The names of the templates of the data folder, in order.
    std::vector<std::string> templates() const;

    /// The top of the highest ground under (x, z) of the world, if any.
    bool floorAt(eng::Vec3 at, float& height);
    /// A name no object of the scene has yet, from `base` ("Squad1_3" gives "Squad1_4").
    std::string freeName(const std::string& base) const;

  private:
    bool fail(const std::string& message);
    bool reload(const std::string& text, std::string& error);
    void check();
    eng::Vec3 snapped(eng::Vec3 p, const Snap& snap);
    eng::GameObject* object(const std::string& path);
    eng::GameObject* instantiate(const std::string& templateName, const std::string& name,
                                 eng::GameObject* parent, std::string& error);
    eng::Json shape();
    bool apply(const std::string& label, const std::string& next, std::string& error);

    std::string dataDir_;
    eng::ContentLibrary content_;
    eng::World world_;
    eng::SceneRecord record_;
    std::string name_, text_, savedText_;
    std::vector<Step> steps_;
    size_t done_ = 0;
    std::vector<EditMessage> messages_;
    std::string focus_, error_;
    double checkSeconds_ = 0, navSeconds_ = 0;
};

} // namespace ed
