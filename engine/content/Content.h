#pragma once
// Scene and template files. A scene file is
//   { "objects": [ OBJECT, ... ] }
// and a template file is one OBJECT. An OBJECT is
//   { "name": "Rodaz", "tag": "Player", "active": true,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//     "template": "Heroine",                       // start from a copy of a template
//     "components": [ { "type": "PlayerMovement", "enabled": true, "Anim": ".", ... } ],
//     "set": { "Body/SphereCollider.radius": 0.5 },  // fields further down a template copy
//     "children": [ OBJECT, ... ] }
// A component listed for a template copy whose type the copy already has sets that component's
// fields; other types are added. A child listed for a template copy (or inside such a child) whose
// name the copy already has, and which names no template of its own, changes that child (its
// position, active flag, components, further children) instead of adding one: a level places a
// shared part and says only what differs. Reference fields name an object: "." is the object itself,
// "A/B" a path from the root of the template being copied or, failing that, of the scene, and
// a name without '/' the first object of that name.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "engine/core/World.h"

namespace eng {

class ContentLibrary : public SceneSource {
  public:
    /// `dataDir` holds build.json, scenes/, templates/, animators/, dialogues/.
    explicit ContentLibrary(std::string dataDir);

    const std::string& dataDir() const { return dataDir_; }
    /// Reads data/build.json; false with a message naming the file on failure.
    bool loadBuildOrder(std::vector<std::string>& names, std::string& error) const;

    bool build(Scene& scene, std::string& error) override;
    GameObject* instantiate(Scene& scene, const std::string& prefab, Vec3 position, Quat rotation,
                            std::string& error) override;

    /// True when data/templates/NAME.json exists and parses.
    bool hasTemplate(const std::string& name);
    /// Safe content names: letters, digits, '_', '-', ' ' and '.', never a path.
    static bool isSafeName(const std::string& name);

    /// The file of a scene or template by name.
    std::string scenePath(const std::string& name) const;
    std::string templatePath(const std::string& name) const;

    /// Validates every data file; returns the messages (empty when all is well).
    std::vector<std::string> checkAll(World& scratch);
    /// Adds a check run by checkAll (animators, dialogues, ...); it appends its messages.
    void addCheck(std::function<void(std::vector<std::string>&)> check) {
        checks_.push_back(std::move(check));
    }
    /// A check run on every scene checkAll builds: the scene, its file, the messages to add to.
    using SceneCheck = std::function<void(Scene&, const std::string& file, std::vector<std::string>&)>;
    void addSceneCheck(SceneCheck check) { sceneChecks_.push_back(std::move(check)); }
    /// The template an object of the scene checkAll last built was copied from ("" when none).
    std::string templateOf(const GameObject& o) const {
        auto it = copies_.find(&o);
        return it == copies_.end() ? std::string() : it->second;
    }
    /// Notes that `o` was copied from `name` while checkAll builds (read by templateOf).
    void noteCopy(const GameObject& o, const std::string& name) {
        if (recordCopies_) copies_[&o] = name;
    }
    /// Builds without waking objects (validation: no behaviour runs).
    void setWakeOnBuild(bool on) { wakeOnBuild_ = on; }

    /// Builds scene `name` from `text` instead of its file until cleared (an editor's unsaved state).
    void setSceneText(const std::string& name, std::string text) { sceneTexts_[name] = std::move(text); }
    void clearSceneText(const std::string& name) { sceneTexts_.erase(name); }
    /// The scene file `name` as a build reads it now (its unsaved text first); false with a message.
    bool sceneDocument(const std::string& name, JsonDocument& doc, std::string& error) const;
    /// Builds `scene` from `text` as if it were the scene's file.
    bool buildText(Scene& scene, const std::string& text, std::string& error);
    /// Builds the scene `name` in `scratch` without waking it and checks it as checkAll does.
    void checkScene(World& scratch, const std::string& name, std::vector<std::string>& problems);
    /// Told of every object a scene file's entry makes (or, `changes`, alters in a template copy),
    /// with the document and the entry's place in it; templates' own entries are told too.
    using EntryObserver =
        std::function<void(GameObject&, const JsonDocument&, const Json::json_pointer& at, bool changes)>;
    void setEntryObserver(EntryObserver observer) { entryObserver_ = std::move(observer); }
    void noteEntry(GameObject& o, const JsonDocument& doc, const Json::json_pointer& at, bool changes) {
        if (entryObserver_) entryObserver_(o, doc, at, changes);
    }

    /// The parsed template file, cached; null with a message when it is missing or malformed.
    const JsonDocument* templateDocPublic(const std::string& name, std::string& error);
    /// Notes a template copied by a build (checkAll checks those inside the scenes that place them).
    void notePlaced(const std::string& name) { placed_.insert(name); }

  private:
    bool buildDocument(Scene& scene, const JsonDocument& doc, std::string& error);
    void askComponents(World& scratch, Scene& scene, const std::string& file,
                       std::vector<std::string>& problems);
    std::string dataDir_;
    std::map<std::string, std::string> sceneTexts_;
    EntryObserver entryObserver_;
    bool wakeOnBuild_ = true;
    std::vector<std::function<void(std::vector<std::string>&)>> checks_;
    std::map<std::string, std::unique_ptr<JsonDocument>> templates_;
    std::set<std::string> placed_; // templates copied by a build since checkAll began
    std::vector<SceneCheck> sceneChecks_;
    bool recordCopies_ = false;
    std::map<const GameObject*, std::string> copies_; // of the scene checkAll built last
};

} // namespace eng
