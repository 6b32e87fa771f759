#pragma once
// Writes a scene back to its own file, the loader's inverse. The text the scene was built from is
// kept, and only what differs from it is written: an object nobody touched keeps its text byte
// for byte, a changed value is written in its place, a new key goes where the hand-written files
// put it, a template copy is written as a reference to its template with only the fields that
// differ, and new text is laid out like the text around it. A diff of the file shows the edit.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"

namespace eng {

/// What a scene file can say of one object, as the writer compares it.
struct ObjectValues {
    struct Part {
        std::string type;
        /// Through the slots scenario paths use: a behaviour's "enabled" first, then its fields.
        std::vector<std::pair<std::string, Json>> fields;
        const Json* field(std::string_view name) const;
    };
    std::string name, tag;
    bool active = true;
    Vec3 position, scale{1, 1, 1};
    Quat rotation;
    std::vector<Part> components;

    static ObjectValues of(GameObject& o);
    const Part* component(std::string_view type) const;
};

/// What a scene looked like when it was built from its text: the entry of the text that made or
/// changed each object, and each object's values then. The writer says what changed since.
class SceneRecord {
  public:
    static constexpr uint64_t kNone = UINT64_MAX;
    struct Object {
        uint64_t parent = kNone;
        /// JSON pointers into the text: the entry that made it (when `placed`), then any that
        /// change it (a template's part named again in a scene).
        std::vector<std::string> entries;
        /// Made by an entry of its own (or added since) rather than as part of a template copy.
        bool placed = false;
        /// The template a placed object copies ("" for a plain object).
        std::string templateName;
        /// Added since the text was read.
        bool fresh = false;
        ObjectValues values;
    };
    /// A "set" entry of the text ("Body/SphereCollider.radius": 0.5) and the field it sets.
    struct SetEntry {
        std::string pointer; // of the value
        uint64_t target = kNone;
        std::string type, field;
    };

    /// Notes what `lib` builds scene `name` from; call before building it, then `capture`.
    void listen(ContentLibrary& lib, const std::string& name);
    /// Keeps the text and every object's values once the scene is built; stops listening.
    bool capture(Scene& scene, std::string text, std::string& error);
    /// Notes a copy of a template made since: it is compared with itself as made now.
    void noteNewCopy(GameObject& root, const std::string& templateName);

    const std::string& text() const { return text_; }
    const Object* find(const GameObject& o) const;
    /// True for a part of a template copy: it goes, moves and is named with its copy.
    bool inherited(const GameObject& o) const;
    /// The template a placed object copies, or "".
    std::string templateOf(const GameObject& o) const;
    const std::map<uint64_t, Object>& objects() const { return objects_; }
    const std::vector<SetEntry>& sets() const { return sets_; }

  private:
    ContentLibrary* lib_ = nullptr;
    std::string file_;
    std::map<const GameObject*, std::vector<std::pair<std::string, bool>>> notes_;
    std::map<const GameObject*, std::string> copied_;
    std::string text_;
    std::map<uint64_t, Object> objects_;
    std::vector<SetEntry> sets_;
};

/// The text of `scene`: the record's text with what changed since written into it. False with a
/// message when a change cannot be said in a scene file (a template's part removed or moved).
bool writeScene(Scene& scene, const SceneRecord& record, std::string& out, std::string& error);

/// Writes `text` over `path` safely: into a file beside it, then renamed over it, so a crash
/// mid-way leaves the old file or the new one, never half of one. False with a message.
bool replaceFile(const std::string& path, const std::string& text, std::string& error);

} // namespace eng
