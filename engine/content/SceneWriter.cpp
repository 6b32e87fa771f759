#include "engine/content/SceneWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "engine/content/FieldList.h"
#include "engine/content/JsonText.h"

namespace eng {

using Node = JsonText::Node;

namespace {

/// The order the hand-written files give an object's keys; a new key goes in its place.
const std::vector<std::string> kEntryOrder = {"name",     "template", "tag",        "active", "position",
                                              "rotation", "scale",    "components", "set",    "children"};

Json vec(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

/// Angles to a thousandth of a degree: what a turn in whole degrees gives back.
Json angles(Quat q) {
    Vec3 e = q.euler();
    auto tidy = [](float a) {
        double r = std::round(double(a) * 1000.0) / 1000.0;
        return r == 0 ? 0.0 : (r == -180 ? 180.0 : r);
    };
    return Json::array({tidy(e.x), tidy(e.y), tidy(e.z)});
}

std::string escapeToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

const ObjectValues::Part& defaultsOf(const std::string& type) {
    static std::map<std::string, ObjectValues::Part> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    ObjectValues::Part part;
    part.type = type;
    if (const TypeInfo* t = TypeRegistry::instance().find(type)) {
        std::unique_ptr<Component> c = t->create();
        for (auto& s : slotsOf(*c))
            if (!s.readOnly) part.fields.emplace_back(s.name, s.read());
    }
    return cache[type] = std::move(part);
}

class Writer {
  public:
    Writer(Scene& scene, const SceneRecord& record, std::string& error)
        : scene_(scene), record_(record), error_(error) {}

    bool run(std::string& out) {
        std::string err;
        if (!text_.parse(record_.text(), err)) return fail("the scene's text cannot be read again: " + err);
        objects_ = text_.root().isObject() ? text_.root().get("objects") : nullptr;
        if (!objects_ || !objects_->isArray()) return fail("the scene's text has no \"objects\" list");
        for (auto& [seq, o] : record_.objects())
            for (auto& p : o.entries)
                if (Node* n = text_.at(p)) entries_[seq].push_back(n);
        for (auto& s : record_.sets())
            if (Node* n = text_.at(s.pointer)) sets_.push_back({n, &s});
        for (GameObject* root : scene_.roots())
            if (!walk(*root)) return false;
        if (!removeGone()) return false;
        out = text_.render();
        return true;
    }

  private:
    struct SetNode {
        Node* value;
        const SceneRecord::SetEntry* entry;
    };

    bool fail(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }

    static uint64_t seqOf(const GameObject* o) { return o ? o->sequence() : SceneRecord::kNone; }

    /// The list an object under `parent` is written in: the scene's objects, or the parent's children.
    Node* listFor(GameObject* parent) {
        if (!parent) return objects_;
        Node* e = entryOf(*parent);
        if (!e) return nullptr;
        Node* list = e->get("children");
        if (!list) {
            list = e->set("children", JsonText::make(Json::array()), kEntryOrder);
            list->entryList = true;
        }
        return list;
    }

    /// The entry that says what the object is, made now for a template's part that had none.
    Node* entryOf(GameObject& o) {
        auto& list = entries_[o.sequence()];
        if (!list.empty()) return list.front();
        GameObject* parent = o.parent();
        if (!parent) return fail("object '" + o.path() + "' has no entry in the scene's text"), nullptr;
        if (parent->findChild(o.name()) != &o)
            return fail("object '" + o.path() + "' cannot be told apart from another child of the same name"),
                   nullptr;
        Node* siblings = listFor(parent);
        if (!siblings) return nullptr;
        Node* e = siblings->append(JsonText::make(Json::object()));
        e->set("name", JsonText::make(o.name()));
        list.push_back(e);
        return e;
    }

    Node* newEntry(GameObject& o, const std::string& templateName) {
        Node* siblings = listFor(o.parent());
        if (!siblings) return nullptr;
        Node* e = siblings->append(JsonText::make(Json::object()));
        e->set("name", JsonText::make(o.name()));
        if (!templateName.empty()) e->set("template", JsonText::make(templateName));
        entries_[o.sequence()] = {e};
        return e;
    }

    bool walk(GameObject& o) {
        if (o.isDestroyed()) return true;
        live_.insert(o.sequence());
        const SceneRecord::Object* r = record_.find(o);
        ObjectValues blank;
        const ObjectValues* base = &blank;
        bool placed = true;
        if (!r) {
            // Made since, from nothing: every value it has is new.
            if (!newEntry(o, "")) return false;
        } else if (r->fresh && r->placed) {
            if (!newEntry(o, r->templateName)) return false;
            base = &r->values;
        } else {
            base = &r->values;
            placed = r->placed;
            if (r->parent != seqOf(o.parent())) {
                if (!placed)
                    return fail("object '" + o.path() +
                                "' is a part of a template copy: it moves with its copy");
                Node* e = entries_[o.sequence()].empty() ? nullptr : entries_[o.sequence()].front();
                if (!e || !e->parent)
                    return fail("object '" + o.path() + "' has no entry in the scene's text");
                JsonText::NodePtr taken = e->parent->take(e);
                Node* list = listFor(o.parent());
                if (!list) return false;
                list->append(std::move(taken));
            }
        }
        if (!compare(o, *base, placed)) return false;
        for (GameObject* child : o.children())
            if (!walk(*child)) return false;
        return true;
    }

    bool setKey(GameObject& o, const std::string& key, const Json& value) {
        Node* e = entryOf(o);
        if (!e) return false;
        e->set(key, JsonText::make(value), kEntryOrder);
        return true;
    }

    bool compare(GameObject& o, const ObjectValues& base, bool placed) {
        const ObjectValues now = ObjectValues::of(o);
        if (now.name != base.name) {
            if (!placed)
                return fail("object '" + o.path() +
                            "' is a part of a template copy: it keeps its template's name");
            if (!setKey(o, "name", now.name)) return false;
        }
        if (now.tag != base.tag && !setKey(o, "tag", now.tag)) return false;
        if (now.active != base.active && !setKey(o, "active", now.active)) return false;
        if (!(now.position == base.position) && !setKey(o, "position", vec(now.position))) return false;
        if (!(now.rotation == base.rotation) && !setKey(o, "rotation", angles(now.rotation))) return false;
        if (!(now.scale == base.scale) && !setKey(o, "scale", vec(now.scale))) return false;
        for (auto& part : now.components) {
            const ObjectValues::Part* before = base.component(part.type);
            if (!before) {
                if (!addComponent(o, part)) return false;
                continue;
            }
            for (auto& [field, value] : part.fields) {
                const Json* was = before->field(field);
                if (!was || *was != value)
                    if (!writeField(o, part.type, field, value)) return false;
            }
        }
        for (auto& part : base.components)
            if (!now.component(part.type))
                return fail("object '" + o.path() + "': its " + part.type +
                            " cannot be taken away in a scene file");
        return true;
    }

    Node* componentsOf(GameObject& o) {
        Node* e = entryOf(o);
        if (!e) return nullptr;
        Node* list = e->get("components");
        if (!list) list = e->set("components", JsonText::make(Json::array()), kEntryOrder);
        return list;
    }

    bool addComponent(GameObject& o, const ObjectValues::Part& part) {
        Node* list = componentsOf(o);
        if (!list) return false;
        Node* c = list->append(JsonText::make(Json::object()));
        c->set("type", JsonText::make(part.type));
        const ObjectValues::Part& defaults = defaultsOf(part.type);
        for (auto& [field, value] : part.fields) {
            const Json* d = defaults.field(field);
            if (!d || *d != value) c->set(field, JsonText::make(value));
        }
        return true;
    }

    /// Writes the field wherever the text sets it; where it does not, in the object's own entry.
    bool writeField(GameObject& o, const std::string& type, const std::string& field, const Json& value) {
        bool written = false;
        for (Node* e : entries_[o.sequence()]) {
            Node* list = e->get("components");
            if (!list || !list->isArray()) continue;
            for (auto& m : list->members) {
                Node* c = m.value.get();
                Node* t = c->isObject() ? c->get("type") : nullptr;
                if (t && t->text() == type && c->get(field)) {
                    c->set(field, JsonText::make(value));
                    written = true;
                }
            }
        }
        for (auto& s : sets_) {
            if (s.entry->target != o.sequence() || s.entry->type != type || s.entry->field != field) continue;
            Node* owner = s.value->parent;
            size_t i = owner ? owner->indexOf(s.value) : 0;
            if (!owner || i >= owner->members.size()) continue;
            s.value = owner->set(owner->members[i].key, JsonText::make(value));
            written = true;
        }
        if (written) return true;
        Node* list = componentsOf(o);
        if (!list) return false;
        Node* last = nullptr;
        for (auto& m : list->members) {
            Node* c = m.value.get();
            Node* t = c->isObject() ? c->get("type") : nullptr;
            if (t && t->text() == type) last = c;
        }
        if (!last) {
            last = list->append(JsonText::make(Json::object()));
            last->set("type", JsonText::make(type));
        }
        last->set(field, JsonText::make(value));
        return true;
    }

    bool removeGone() {
        for (auto& [seq, r] : record_.objects()) {
            if (live_.count(seq) || r.fresh) continue;
            // A child goes with its parent.
            if (r.parent != SceneRecord::kNone && !live_.count(r.parent)) continue;
            if (!r.placed)
                return fail("object '" + r.values.name +
                            "' is a part of a template copy: switch it off instead of removing it");
            auto it = entries_.find(seq);
            Node* e = it == entries_.end() || it->second.empty() ? nullptr : it->second.front();
            if (!e || !e->parent)
                return fail("object '" + r.values.name + "' has no entry in the scene's text");
            e->parent->take(e);
        }
        return true;
    }

    Scene& scene_;
    const SceneRecord& record_;
    std::string& error_;
    JsonText text_;
    Node* objects_ = nullptr;
    std::map<uint64_t, std::vector<Node*>> entries_;
    std::vector<SetNode> sets_;
    std::set<uint64_t> live_;
};

} // namespace

const Json* ObjectValues::Part::field(std::string_view name) const {
    for (auto& [n, v] : fields)
        if (n == name) return &v;
    return nullptr;
}

ObjectValues ObjectValues::of(GameObject& o) {
    ObjectValues v;
    v.name = o.name();
    v.tag = o.tag();
    v.active = o.activeSelf();
    v.position = o.localPosition();
    v.rotation = o.localRotation();
    v.scale = o.localScale();
    for (auto& c : o.components()) {
        const TypeInfo* t = c->typeInfo();
        if (!t) continue;
        Part part;
        part.type = t->name;
        for (auto& s : slotsOf(*c))
            if (!s.readOnly) part.fields.emplace_back(s.name, s.read());
        v.components.push_back(std::move(part));
    }
    return v;
}

const ObjectValues::Part* ObjectValues::component(std::string_view type) const {
    for (auto& p : components)
        if (p.type == type) return &p;
    return nullptr;
}

void SceneRecord::listen(ContentLibrary& lib, const std::string& name) {
    lib_ = &lib;
    file_ = lib.scenePath(name);
    notes_.clear();
    copied_.clear();
    lib.setEntryObserver(
        [this](GameObject& o, const JsonDocument& doc, const Json::json_pointer& at, bool changes) {
            if (doc.file != file_) return;
            notes_[&o].emplace_back(at.to_string(), changes);
            const Json& entry = doc.root.at(at);
            if (!changes && entry.contains("template") && entry["template"].is_string())
                copied_[&o] = entry["template"].get<std::string>();
        });
}

bool SceneRecord::capture(Scene& scene, std::string text, std::string& error) {
    if (lib_) lib_->setEntryObserver(nullptr);
    lib_ = nullptr;
    text_ = std::move(text);
    objects_.clear();
    sets_.clear();
    JsonText doc;
    if (!doc.parse(text_, error)) return false;
    for (auto& o : scene.objects()) {
        if (o->isDestroyed()) continue;
        Object r;
        r.parent = o->parent() ? o->parent()->sequence() : kNone;
        auto it = notes_.find(o.get());
        if (it != notes_.end())
            for (auto& [pointer, changes] : it->second) {
                if (!changes && r.entries.empty()) r.placed = true;
                r.entries.push_back(pointer);
            }
        if (auto c = copied_.find(o.get()); c != copied_.end() && r.placed) r.templateName = c->second;
        r.values = ObjectValues::of(*o);
        // The "set" entries of its entries, and the fields they reach.
        for (auto& pointer : r.entries) {
            Node* e = doc.at(pointer);
            Node* set = e && e->isObject() ? e->get("set") : nullptr;
            if (!set || !set->isObject()) continue;
            for (auto& m : set->members) {
                size_t slash = m.key.rfind('/');
                std::string objPart = slash == std::string::npos ? "" : m.key.substr(0, slash);
                std::string rest = slash == std::string::npos ? m.key : m.key.substr(slash + 1);
                size_t dot = rest.find('.');
                GameObject* target = o->findPath(objPart);
                if (dot == std::string::npos || !target) continue;
                sets_.push_back({pointer + "/set/" + escapeToken(m.key), target->sequence(),
                                 rest.substr(0, dot), rest.substr(dot + 1)});
            }
        }
        objects_[o->sequence()] = std::move(r);
    }
    notes_.clear();
    copied_.clear();
    return true;
}

void SceneRecord::noteNewCopy(GameObject& root, const std::string& templateName) {
    std::vector<GameObject*> todo{&root};
    for (size_t i = 0; i < todo.size(); ++i) {
        GameObject* o = todo[i];
        Object r;
        r.parent = o->parent() ? o->parent()->sequence() : kNone;
        r.fresh = true;
        r.placed = o == &root;
        if (r.placed) r.templateName = templateName;
        r.values = ObjectValues::of(*o);
        objects_[o->sequence()] = std::move(r);
        todo.insert(todo.end(), o->children().begin(), o->children().end());
    }
}

const SceneRecord::Object* SceneRecord::find(const GameObject& o) const {
    auto it = objects_.find(o.sequence());
    return it == objects_.end() ? nullptr : &it->second;
}

bool SceneRecord::inherited(const GameObject& o) const {
    const Object* r = find(o);
    return r && !r->placed;
}

std::string SceneRecord::templateOf(const GameObject& o) const {
    const Object* r = find(o);
    return r ? r->templateName : std::string();
}

bool writeScene(Scene& scene, const SceneRecord& record, std::string& out, std::string& error) {
    error.clear();
    Writer w(scene, record, error);
    return w.run(out);
}

bool replaceFile(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    const std::string temp = path + ".saving";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return error = temp + ": cannot be written (" + std::strerror(errno) + ")", false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = temp + ": cannot be written (" + std::strerror(errno) + ")";
            ::close(fd);
            std::remove(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // On the disk before it takes the old file's name.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        error = temp + ": cannot be written (" + std::strerror(errno) + ")";
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return error = path + ": cannot be replaced (" + ec.message() + ")", false;
    }
    // The new name on the disk too.
    const std::string folder = fs::path(path).parent_path().string();
    if (int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace eng
