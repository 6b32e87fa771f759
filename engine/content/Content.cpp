#include "engine/content/Content.h"

#include "engine/anim/AnimatorController.h"
#include "engine/content/JsonCheck.h"
#include "engine/core/ContentName.h"
#include "engine/core/Printable.h"
#include "engine/dialogue/DialogueScript.h"
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace eng {

namespace fs = std::filesystem;
using Pointer = Json::json_pointer;

namespace {

// Whether a data file is there. A path that cannot even be looked at (a loop of symbolic links)
// counts as there, so that reading it gives the message instead of an uncaught error.
bool present(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec) || ec;
}

// The .json files of a data folder in name order; none (and no problem) when there is no folder.
std::vector<fs::path> jsonFiles(const std::string& dir, std::vector<std::string>& problems) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::exists(dir, ec) && !ec) return files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) problems.push_back(dir + ": cannot list the folder (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    return files;
}

// An object entry with a key outside this set is refused. "comment" is accepted but nothing reads
// it.
const std::set<std::string> kObjectKeys = {"name",     "tag",      "active",   "position",
                                           "rotation", "scale",    "template", "components",
                                           "set",      "children", "comment"};

/// One component's fields waiting for every object of the build to exist.
struct PendingFields {
    // Holds plain pointers, so the component and the document must live until resolve has run. A
    // scene's document is a local of build, which also calls resolve; template documents sit in
    // the library's cache.
    Component* component;
    const JsonDocument* doc;
    Pointer at;              // the component's JSON object, or the single value of a "set" entry
    std::string onlyField;   // set for a "set" entry
    GameObject* contextRoot; // template copy the component came from, for relative references
};

class Builder : public FieldContext {
  public:
    Builder(ContentLibrary& lib, Scene& scene, std::string& error)
        : lib_(lib), scene_(scene), error_(error) {}

    // Resolves a name for the field being assigned, nearest first: "." is the object that owns the
    // component, then the template copy's root by its own name, then a path inside that copy, then
    // the whole scene. Two copies of one template thus each find their own parts instead of the
    // first match in the scene.
    GameObject* findObject(const std::string& path) override {
        if (path == ".") return owner_;
        if (context_) {
            if (path == context_->name()) return context_;
            if (GameObject* found = path.empty() ? nullptr : context_->findPath(path)) return found;
        }
        return scene_.find(path);
    }
    bool hasPrefab(const std::string& name) override { return lib_.hasTemplate(name); }

    /// Builds the OBJECT at `at` in `doc` under `parent`; null on error.
    GameObject* object(const JsonDocument& doc, const Pointer& at, GameObject* parent, GameObject* context,
                       int depth, GameObject* existing = nullptr) {
        const Json& j = doc.root.at(at);
        if (!j.is_object()) return fail(doc, at, parent, "", "expected an object"), nullptr;
        if (auto key =
                JsonCheck::unknownKey(j, [](const std::string& k) { return kObjectKeys.count(k) > 0; }))
            return fail(doc, at / *key, parent, *key, "unknown key"), nullptr;
        if (depth > 16) return fail(doc, at, parent, "template", "templates nest too deep"), nullptr;

        GameObject* o = existing;
        if (existing) {
            // A child of a template copy named again in the scene: its fields change, nothing is added.
        } else if (j.contains("template")) {
            const Json& t = j["template"];
            if (!t.is_string())
                return fail(doc, at / "template", parent, "template", "expected a name"), nullptr;
            std::string terr;
            const JsonDocument* tdoc = templateDoc(t.get<std::string>(), terr);
            if (!tdoc) return fail(doc, at / "template", parent, "template", terr), nullptr;
            o = object(*tdoc, Pointer(), parent, nullptr, depth + 1);
            if (!o) return nullptr;
            lib_.noteCopy(*o, t.get<std::string>());
            context = o; // the copy's own references resolve inside it
        } else {
            o = scene_.createObject("", parent);
            // A template file's root: its own references resolve inside the copy being made.
            if (!context && at.empty()) context = o;
        }
        lib_.noteEntry(*o, doc, at, existing != nullptr);
        if (j.contains("name")) {
            if (!j["name"].is_string()) return fail(doc, at / "name", o, "name", "expected a text"), nullptr;
            o->setName(j["name"].get<std::string>());
        } else if (!j.contains("template")) {
            return fail(doc, at, parent, "name", "missing"), nullptr;
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return fail(doc, at / "tag", o, "tag", "expected a text"), nullptr;
            o->setTag(j["tag"].get<std::string>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                return fail(doc, at / "active", o, "active", "expected true or false"), nullptr;
            o->setActive(j["active"].get<bool>());
        }
        for (const char* key : {"position", "rotation", "scale"}) {
            if (!j.contains(key)) continue;
            Vec3 v;
            std::string err;
            if (!detail::readVec3(v, j[key], err)) return fail(doc, at / key, o, key, err), nullptr;
            if (key[0] == 'p')
                o->setLocalPosition(v);
            else if (key[0] == 'r')
                o->setLocalRotation(Quat::fromEuler(v));
            else
                o->setLocalScale(v);
        }
        if (j.contains("components")) {
            const Json& cs = j["components"];
            if (!cs.is_array())
                return fail(doc, at / "components", o, "components", "expected a list"), nullptr;
            for (size_t i = 0; i < cs.size(); ++i)
                if (!component(doc, at / "components" / i, o, context)) return nullptr;
        }
        if (j.contains("set")) {
            const Json& s = j["set"];
            if (!s.is_object()) return fail(doc, at / "set", o, "set", "expected an object"), nullptr;
            for (auto& [key, value] : s.items())
                if (!setEntry(doc, at / "set" / key, o, key, context)) return nullptr;
        }
        if (j.contains("children")) {
            const Json& ch = j["children"];
            if (!ch.is_array()) return fail(doc, at / "children", o, "children", "expected a list"), nullptr;
            for (size_t i = 0; i < ch.size(); ++i) {
                GameObject* same = j.contains("template") || existing ? childToChange(ch[i], o) : nullptr;
                if (!object(doc, at / "children" / i, o, context, depth, same)) return nullptr;
            }
        }
        return o;
    }

    /// Sets every pending field; false at the first error.
    bool resolve() {
        // Fields are assigned in the order they were queued. A template's fields are queued before
        // those of the entry that places it, so if the template gives 3 and the entry gives 5, 3
        // is written first and 5 stays.
        for (auto& p : pending_) {
            owner_ = &p.component->gameObject();
            context_ = p.contextRoot;
            const TypeInfo* type = p.component->typeInfo();
            const Json& j = p.doc->root.at(p.at);
            // For a "set" entry j is the value itself; otherwise it is the component's object and
            // each key is a field.
            if (!p.onlyField.empty()) {
                if (!assign(*p.component, *type, p.onlyField, j, *p.doc, p.at)) return false;
                continue;
            }
            for (auto& [key, value] : j.items()) {
                // Both keys were already handled in component and are not fields of the type.
                if (key == "type" || key == "enabled") continue;
                if (!assign(*p.component, *type, key, value, *p.doc, p.at / key)) return false;
            }
        }
        return true;
    }

  private:
    /// The child of a template copy that a scene entry of the same name changes; none for a new one.
    static GameObject* childToChange(const Json& entry, GameObject* copy) {
        // An entry with its own template is a new object, even when a child of that name exists.
        if (!entry.is_object() || entry.contains("template") || !entry.contains("name") ||
            !entry["name"].is_string())
            return nullptr;
        return copy->findChild(entry["name"].get<std::string>());
    }

    bool component(const JsonDocument& doc, const Pointer& at, GameObject* o, GameObject* context) {
        const Json& c = doc.root.at(at);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return fail(doc, at, o, "type", "a component needs a \"type\""), false;
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) return fail(doc, at / "type", o, typeName, "unknown component '" + typeName + "'"), false;
        Component* comp = o->getComponentByName(typeName);
        if (!comp) comp = o->attach(type->create());
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean() || !comp->isBehaviour())
                return fail(doc, at / "enabled", o, typeName + ".enabled",
                            "expected true or false on a behaviour"),
                       false;
            static_cast<Behaviour*>(comp)->setEnabled(c["enabled"].get<bool>());
        }
        auto known = [&](const std::string& key) {
            return key == "type" || key == "enabled" || type->field(key);
        };
        if (auto key = JsonCheck::unknownKey(c, known))
            return fail(doc, at / *key, o, typeName + "." + *key, "unknown field of " + typeName), false;
        pending_.push_back({comp, &doc, at, "", context});
        return true;
    }

    bool setEntry(const JsonDocument& doc, const Pointer& at, GameObject* o, const std::string& key,
                  GameObject* context) {
        // "Child/Sub/Type.Field" or "Type.Field"
        size_t slash = key.rfind('/');
        // For "Arm/Hand/Light.color", objPart is "Arm/Hand" and rest is "Light.color", which then
        // splits into type "Light" and field "color". With no slash objPart is empty.
        std::string objPart = slash == std::string::npos ? "" : key.substr(0, slash);
        std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
        // The dot is searched for only after the last slash, so object names in the path may
        // contain dots.
        size_t dot = rest.find('.');
        if (dot == std::string::npos) return fail(doc, at, o, key, "expected \"Path/Type.Field\""), false;
        GameObject* target = o ? o->findPath(objPart) : nullptr;
        if (!target) return fail(doc, at, o, key, "no child '" + objPart + "'"), false;
        std::string typeName = rest.substr(0, dot), field = rest.substr(dot + 1);
        Component* comp = target->getComponentByName(typeName);
        if (!comp) return fail(doc, at, target, key, "no component " + typeName), false;
        if (field == "enabled") {
            const Json& v = doc.root.at(at);
            if (!v.is_boolean() || !comp->isBehaviour())
                return fail(doc, at, target, key, "expected true or false"), false;
            static_cast<Behaviour*>(comp)->setEnabled(v.get<bool>());
            return true;
        }
        if (!comp->typeInfo()->field(field))
            return fail(doc, at, target, key, "unknown field of " + typeName), false;
        // Here at leads to the single value, and the field name tells resolve so. The entry goes
        // behind fields queued earlier, so its value wins over theirs.
        pending_.push_back({comp, &doc, at, field, context});
        return true;
    }

    bool assign(Component& c, const TypeInfo& type, const std::string& key, const Json& value,
                const JsonDocument& doc, const Pointer& at) {
        const FieldInfo* f = type.field(key);
        if (!f)
            return fail(doc, at, &c.gameObject(), type.name + "." + key, "unknown field of " + type.name),
                   false;
        std::string err;
        // Passes this builder as the FieldContext, so a field that names an object or prefab can
        // look it up through findObject and hasPrefab. Those rely on owner_ and context_, which
        // resolve sets for each component.
        if (!f->read(c, value, *this, err))
            return fail(doc, at, &c.gameObject(), type.name + "." + key, err), false;
        return true;
    }

  public:
    const JsonDocument* templateDoc(const std::string& name, std::string& err);

  private:
    void fail(const JsonDocument& doc, const Pointer& at, GameObject* o, const std::string& field,
              const std::string& message) {
        std::string where;
        if (o) where = "object '" + o->path() + "'";
        if (!field.empty()) where += (o ? ", field '" : "field '") + field + "'";
        check_.fail(doc, at, where, message);
        error_ = check_.error();
    }

    friend class eng::ContentLibrary;
    ContentLibrary& lib_;
    Scene& scene_;
    std::string& error_;
    JsonCheck check_;
    std::vector<PendingFields> pending_;
    // Both are set by resolve before a component's fields are read, and mean nothing during the
    // first pass.
    GameObject* owner_ = nullptr;
    GameObject* context_ = nullptr;
};

} // namespace

// Builder needs the library's template cache; defined here to reach it.
const JsonDocument* Builder::templateDoc(const std::string& name, std::string& err) {
    // The name becomes part of a file path, so it is checked before the disk is touched.
    if (!ContentLibrary::isSafeName(name)) return err = "bad template name '" + name + "'", nullptr;
    if (!lib_.hasTemplate(name)) return err = "unknown template '" + name + "'", nullptr;
    lib_.notePlaced(name);
    return lib_.templateDocPublic(name, err);
}

ContentLibrary::ContentLibrary(std::string dataDir) : dataDir_(std::move(dataDir)) {}

bool ContentLibrary::isSafeName(const std::string& name) {
    return isSafeContentName(name);
}

std::string ContentLibrary::scenePath(const std::string& name) const {
    return dataDir_ + "/scenes/" + name + ".json";
}
std::string ContentLibrary::templatePath(const std::string& name) const {
    return dataDir_ + "/templates/" + name + ".json";
}

bool ContentLibrary::loadBuildOrder(std::vector<std::string>& names, std::string& error) const {
    JsonDocument doc;
    std::string path = dataDir_ + "/build.json";
    if (!loadJsonFile(path, doc, &error)) return false;
    JsonCheck check(doc);
    auto refuse = [&](const Pointer& at, std::string_view problem) {
        check.fail(at, "field 'scenes'", problem);
        error = check.error();
        return false;
    };
    const Json& s = doc.root.contains("scenes") ? doc.root["scenes"] : Json();
    if (!doc.root.is_object() || !s.is_array()) return refuse(Pointer(), "expected { \"scenes\": [names] }");
    // Scene 0 is where the game starts: an empty order has nothing to play.
    if (s.empty()) return refuse(Pointer("/scenes"), "the build order is empty");
    names.clear();
    std::set<std::string> seen;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!s[i].is_string() || !isSafeName(s[i].get<std::string>()))
            return refuse(Pointer("/scenes") / i, "expected a scene name");
        // A scene has one number: a second place for it would be a number nothing loads.
        if (!seen.insert(s[i].get<std::string>()).second)
            return refuse(Pointer("/scenes") / i, "scene '" + s[i].get<std::string>() +
                                                      "' is named twice; each scene has one number");
        names.push_back(s[i].get<std::string>());
    }
    return true;
}

const JsonDocument* ContentLibrary::templateDocPublic(const std::string& name, std::string& error) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second.get();
    // Each document has its own allocation, so its address stays the same while the cache grows,
    // and queued fields can point to it. A failed load is not stored, so the next request reads
    // the file again.
    auto doc = std::make_unique<JsonDocument>();
    if (!loadJsonFile(templatePath(name), *doc, &error)) return nullptr;
    return (templates_[name] = std::move(doc)).get();
}

bool ContentLibrary::hasTemplate(const std::string& name) {
    if (!isSafeName(name)) return false;
    if (templates_.count(name)) return true;
    return present(templatePath(name));
}

bool ContentLibrary::build(Scene& scene, std::string& error) {
    if (!isSafeName(scene.name())) return error = "bad scene name '" + scene.name() + "'", false;
    if (auto it = sceneTexts_.find(scene.name()); it != sceneTexts_.end())
        return buildText(scene, it->second, error);
    JsonDocument doc;
    if (!loadJsonFile(scenePath(scene.name()), doc, &error)) return false;
    return buildDocument(scene, doc, error);
}

bool ContentLibrary::sceneDocument(const std::string& name, JsonDocument& doc, std::string& error) const {
    if (!isSafeName(name)) return error = "bad scene name '" + name + "'", false;
    if (auto it = sceneTexts_.find(name); it != sceneTexts_.end())
        return parseJson(it->second, scenePath(name), doc, &error);
    return loadJsonFile(scenePath(name), doc, &error);
}

bool ContentLibrary::buildText(Scene& scene, const std::string& text, std::string& error) {
    JsonDocument doc;
    if (!parseJson(text, scenePath(scene.name()), doc, &error)) return false;
    return buildDocument(scene, doc, error);
}

bool ContentLibrary::buildDocument(Scene& scene, const JsonDocument& doc, std::string& error) {
    Builder b(*this, scene, error);
    if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array()) {
        error = formatError(doc.file, 1, "", "objects", "expected { \"objects\": [ ... ] }");
        return false;
    }
    if (auto key = JsonCheck::unknownKey(
            doc.root, [](const std::string& k) { return k == "objects" || k == "comment"; })) {
        error = formatError(doc.file, doc.lineOf(Pointer() / *key), "", *key, "unknown key");
        return false;
    }
    std::vector<GameObject*> roots;
    const Json& objs = doc.root["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
        GameObject* o = b.object(doc, Pointer("/objects") / i, nullptr, nullptr, 0);
        if (!o) return false;
        roots.push_back(o);
    }
    if (!b.resolve()) return false;
    if (wakeOnBuild_)
        for (GameObject* r : roots)
            scene.wake(r);
    return true;
}

GameObject* ContentLibrary::instantiate(Scene& scene, const std::string& prefab, Vec3 position, Quat rotation,
                                        std::string& error) {
    // Builder keeps the first message it finds in its string, so it gets a fresh one here; text
    // left in the caller's error would hide the new problem.
    std::string err;
    Builder b(*this, scene, err);
    const JsonDocument* doc = b.templateDoc(prefab, err);
    // Starts at depth 1, since the prefab is itself the first template level.
    GameObject* o = doc ? b.object(*doc, Pointer(), nullptr, nullptr, 1) : nullptr;
    if (o) {
        // Replaces the position and rotation written in the template; the scale is kept.
        o->setLocalPosition(position);
        o->setLocalRotation(rotation);
    }
    if (!o || !b.resolve()) {
        error = err;
        // The object exists once the first pass succeeds, so a field that fails in the second must
        // take the new copy out again.
        if (o) scene.destroy(o);
        return nullptr;
    }
    if (wakeOnBuild_) scene.wake(o);
    return o;
}

// Fields that name other files are only followed at run time: ask each component now.
void ContentLibrary::askComponents(World& scratch, Scene& scene, const std::string& file,
                                   std::vector<std::string>& problems) {
    for (auto& o : scene.objects())
        for (auto& c : o->components())
            if (std::string p = c->dataProblem(scratch.dataDir().empty() ? dataDir_ : scratch.dataDir());
                !p.empty())
                problems.push_back(file + ": object '" + o->path() + "': " + p);
    // What the navigation build would refuse when the scene first walks an agent.
    for (auto& p : NavSystem::inputProblems(scene))
        problems.push_back(file + ": " + p);
}

void ContentLibrary::checkScene(World& scratch, const std::string& name, std::vector<std::string>& problems) {
    const bool wake = wakeOnBuild_;
    wakeOnBuild_ = false;
    recordCopies_ = true;
    copies_.clear();
    {
        Scene scene(scratch, name, scratch.buildNumberOf(name));
        std::string err;
        if (!build(scene, err)) {
            problems.push_back(err);
        } else {
            askComponents(scratch, scene, scenePath(name), problems);
            for (auto& check : sceneChecks_)
                check(scene, scenePath(name), problems);
        }
    }
    copies_.clear();
    recordCopies_ = false;
    wakeOnBuild_ = wake;
}

std::vector<std::string> ContentLibrary::checkAll(World& scratch) {
    std::vector<std::string> problems;
    placed_.clear();
    bool wake = wakeOnBuild_;
    wakeOnBuild_ = false;
    std::vector<std::string> order;
    std::string error;
    if (!loadBuildOrder(order, error))
        problems.push_back(error);
    else if (scratch.buildOrder().empty())
        scratch.setBuildOrder(order); // scene numbers in the data are checked against it
    std::set<std::string> names(order.begin(), order.end());
    for (auto& name : order)
        if (!present(scenePath(name)))
            problems.push_back(dataDir_ + "/build.json: scene '" + name + "' has no file");
    for (auto& f : jsonFiles(dataDir_ + "/scenes", problems))
        names.insert(f.stem().string());
    for (auto& name : names)
        if (present(scenePath(name))) checkScene(scratch, name, problems);
    std::set<std::string> templates;
    for (auto& f : jsonFiles(dataDir_ + "/templates", problems))
        templates.insert(f.stem().string());
    // A template that a scene places is checked there, where the scene objects it names exist.
    std::set<std::string> placedInScenes = placed_;
    for (auto& name : templates) {
        if (placedInScenes.count(name)) continue;
        Scene scene(scratch, "check", -1);
        std::string err;
        if (!instantiate(scene, name, {}, {}, err))
            problems.push_back(err);
        else
            askComponents(scratch, scene, templatePath(name), problems);
    }
    // Every animator and dialogue file, used or not.
    for (const char* folder : {"animators", "dialogues"}) {
        std::vector<fs::path> files = jsonFiles((fs::path(dataDir_) / folder).string(), problems);
        for (auto& f : files) {
            std::string err;
            if (std::string(folder) == "animators") {
                if (!AnimatorController::load(f.string(), &err)) problems.push_back(err);
            } else if (auto r = loadDialogueScript(f.string()); !r.ok()) {
                problems.push_back(r.error);
            }
        }
    }
    for (auto& check : checks_)
        check(problems);
    wakeOnBuild_ = wake;
    // Each problem is one line, whatever bytes the names it quotes hold.
    for (std::string& p : problems)
        p = printable(p);
    return problems;
}

} // namespace eng
