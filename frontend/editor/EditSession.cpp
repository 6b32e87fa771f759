#include "frontend/editor/EditSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/FieldList.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"

namespace ed {

using eng::GameObject;
using eng::Json;
using eng::Quat;
using eng::Vec3;

namespace {

bool readFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = path + ": cannot be read", false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

/// What the file says of an object, to compare a scene with the one its text builds. A turn is
/// compared by where it points (angles read back from a text differ in the last bits).
Json shapeOf(GameObject& o) {
    auto v = eng::ObjectValues::of(o);
    Json comps = Json::array();
    for (auto& p : v.components) {
        Json fields = Json::object();
        for (auto& [name, value] : p.fields)
            fields[name] = value;
        comps.push_back({{"type", p.type}, {"fields", fields}});
    }
    auto round = [](Vec3 a) {
        auto r = [](float x) {
            double d = std::round(double(x) * 500.0) / 500.0;
            return d == 0 ? 0.0 : d;
        };
        return Json::array({r(a.x), r(a.y), r(a.z)});
    };
    Json children = Json::array();
    for (GameObject* c : o.children())
        if (!c->isDestroyed()) children.push_back(shapeOf(*c));
    return {{"name", v.name},
            {"tag", v.tag},
            {"active", v.active},
            {"position", {v.position.x, v.position.y, v.position.z}},
            {"facing", {round(v.rotation.forward()), round(v.rotation.up())}},
            {"scale", {v.scale.x, v.scale.y, v.scale.z}},
            {"components", comps},
            {"children", children}};
}

/// The path of the first object two shapes disagree on.
std::string firstDifference(const Json& want, const Json& got, const std::string& above = "") {
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        if (i >= want.size() || i >= got.size()) return above.empty() ? "the scene's objects" : above;
        if (want[i] == got[i]) continue;
        const std::string path = (above.empty() ? "" : above + "/") + want[i]["name"].get<std::string>();
        Json a = want[i], b = got[i];
        a.erase("children");
        b.erase("children");
        if (a != b || want[i]["children"].size() != got[i]["children"].size()) return "'" + path + "'";
        return firstDifference(want[i]["children"], got[i]["children"], path);
    }
    return "'" + above + "'";
}

/// Whole millimetres under its parent, as the file keeps it: a place worked out through a turned
/// or scaled parent would otherwise be written with the float's last digits.
void tidyPlace(GameObject& o) {
    Vec3 p = o.localPosition();
    auto mm = [](float v) {
        float r = std::round(v * 1000.0f) / 1000.0f;
        return r == 0 ? 0.0f : r;
    };
    o.setLocalPosition({mm(p.x), mm(p.y), mm(p.z)});
}

/// The ground plane's footprint holds (x, z) of `p`.
bool over(const GameObject& g, const eng::Ground& ground, Vec3 p) {
    Vec3 d = p - g.position();
    Vec3 local = g.rotation().inverse().rotate({d.x, 0, d.z});
    return std::fabs(local.x) <= ground.size.x * 0.5f && std::fabs(local.z) <= ground.size.z * 0.5f;
}

} // namespace

EditSession::EditSession(std::string dataDir, std::function<void(eng::ContentLibrary&)> addRules)
    : dataDir_(std::move(dataDir)), content_(dataDir_) {
    content_.setWakeOnBuild(false);
    if (addRules) addRules(content_);
    world_.setSceneSource(&content_);
    world_.setDataDir(dataDir_);
    std::vector<std::string> order;
    std::string err;
    if (content_.loadBuildOrder(order, err)) world_.setBuildOrder(order);
}

bool EditSession::fail(const std::string& message) {
    error_ = message;
    return false;
}

bool EditSession::open(const std::string& name, std::string& error) {
    if (!eng::ContentLibrary::isSafeName(name)) return error = "bad scene name '" + name + "'", false;
    std::string text;
    if (!readFile(content_.scenePath(name), text, error)) return false;
    name_ = name;
    if (!reload(text, error)) return false;
    text_ = savedText_ = text;
    steps_.clear();
    done_ = 0;
    focus_.clear();
    check();
    return true;
}

bool EditSession::reload(const std::string& text, std::string& error) {
    content_.setSceneText(name_, text);
    record_.listen(content_, name_);
    bool ok = world_.loadSceneNow(name_, error);
    std::string err;
    if (!record_.capture(world_.scene(), text, err) && ok) {
        error = err;
        ok = false;
    }
    if (!ok) return false;
    // Nothing is handed to the world, so no behaviour runs; the flags of what is switched on are
    // still worked out (a switch there and back, which calls nothing), for the view and the
    // navigation to see the level as it would start.
    for (GameObject* r : world_.scene().roots()) {
        r->setActive(!r->activeSelf());
        r->setActive(!r->activeSelf());
    }
    auto t = std::chrono::steady_clock::now();
    world_.scene().system<eng::NavSystem>().ensureBuilt();
    navSeconds_ = since(t);
    return true;
}

void EditSession::check() {
    auto t = std::chrono::steady_clock::now();
    eng::World scratch;
    scratch.setDataDir(dataDir_);
    scratch.setBuildOrder(world_.buildOrder());
    std::vector<std::string> problems;
    content_.checkScene(scratch, name_, problems);
    messages_.clear();
    for (auto& p : problems) {
        EditMessage m;
        // "file:line: object 'A/B', field ...: what" or "file: object 'A/B': rule: what"
        size_t at = p.find("object '");
        if (at != std::string::npos) {
            size_t from = at + 8, to = std::string::npos;
            for (const char* end : {"', ", "': "})
                to = std::min(to, p.find(end, from));
            if (to != std::string::npos) m.object = p.substr(from, to - from);
        }
        const std::string file = content_.scenePath(name_);
        m.text = p.compare(0, file.size(), file) == 0 ? p.substr(file.size()) : p;
        if (!m.text.empty() && m.text[0] == ':') m.text.erase(0, 1);
        while (!m.text.empty() && m.text[0] == ' ')
            m.text.erase(0, 1);
        // Shown beside its object, a message need not name it again.
        const std::string named = "object '" + m.object + "'";
        if (!m.object.empty() && m.text.compare(0, named.size(), named) == 0)
            m.text.erase(0, named.size() + 2); // and its ": " or ", "
        messages_.push_back(std::move(m));
    }
    checkSeconds_ = since(t);
}

std::vector<const EditMessage*> EditSession::messagesFor(const std::string& path) const {
    std::vector<const EditMessage*> out;
    for (auto& m : messages_)
        if (m.object == path) out.push_back(&m);
    return out;
}

GameObject* EditSession::object(const std::string& path) {
    GameObject* o = world_.hasScene() ? world_.scene().find(path) : nullptr;
    if (!o) error_ = "no object '" + path + "'";
    return o;
}

Json EditSession::shape() {
    // In the order the writer puts the objects: those at the top as they were, then the rest.
    std::vector<GameObject*> first, rest;
    for (GameObject* r : world_.scene().roots()) {
        const auto* rec = record_.find(*r);
        (rec && !rec->fresh && rec->parent == eng::SceneRecord::kNone ? first : rest).push_back(r);
    }
    Json out = Json::array();
    for (auto* list : {&first, &rest})
        for (GameObject* r : *list)
            out.push_back(shapeOf(*r));
    return out;
}

bool EditSession::apply(const std::string& label, const std::string& next, std::string& error) {
    Step s;
    s.label = label;
    size_t pre = 0, suf = 0;
    const size_t n = std::min(text_.size(), next.size());
    while (pre < n && text_[pre] == next[pre])
        ++pre;
    while (suf < n - pre && text_[text_.size() - 1 - suf] == next[next.size() - 1 - suf])
        ++suf;
    s.at = pre;
    s.before = text_.substr(pre, text_.size() - pre - suf);
    s.after = next.substr(pre, next.size() - pre - suf);
    steps_.resize(done_);
    steps_.push_back(std::move(s));
    ++done_;
    text_ = next;
    return true;
}

bool EditSession::change(const std::string& label, const std::function<bool(eng::Scene&, std::string&)>& fn) {
    error_.clear();
    if (!world_.hasScene() || name_.empty()) return fail("no scene is open");
    std::string err;
    auto restore = [&](const std::string& why) {
        std::string again;
        reload(text_, again);
        return fail(why);
    };
    if (!fn(world_.scene(), err)) return restore(err);
    world_.scene().runDestructions(world_.time().time);
    std::string next;
    if (!eng::writeScene(world_.scene(), record_, next, err)) return restore(err);
    if (next == text_) {
        // Nothing a file says changed; whatever else did is dropped, so the scene is its text.
        reload(text_, err);
        return true;
    }
    const Json want = shape();
    if (!reload(next, err)) return restore(label + " gives a scene that cannot be built: " + err);
    if (const Json got = shape(); got != want)
        return restore(label + " cannot be said in the scene's file as it was made (" +
                       firstDifference(want, got) + " would read back otherwise)");
    apply(label, next, err);
    check();
    return true;
}

bool EditSession::revert() {
    std::string err;
    if (name_.empty() || !reload(text_, err)) return fail(name_.empty() ? "no scene is open" : err);
    return true;
}

bool EditSession::undo() {
    if (!canUndo()) return fail("nothing to undo");
    const Step& s = steps_[done_ - 1];
    std::string prev = text_.substr(0, s.at) + s.before + text_.substr(s.at + s.after.size());
    std::string err;
    if (!reload(prev, err)) {
        reload(text_, err);
        return fail("cannot undo " + s.label + ": " + err);
    }
    text_ = std::move(prev);
    --done_;
    check();
    return true;
}

bool EditSession::redo() {
    if (!canRedo()) return fail("nothing to redo");
    const Step& s = steps_[done_];
    std::string next = text_.substr(0, s.at) + s.after + text_.substr(s.at + s.before.size());
    std::string err;
    if (!reload(next, err)) {
        reload(text_, err);
        return fail("cannot redo " + s.label + ": " + err);
    }
    text_ = std::move(next);
    ++done_;
    check();
    return true;
}

bool EditSession::save(std::string& error) {
    if (name_.empty()) return error = "no scene is open", false;
    const std::string path = content_.scenePath(name_);
    std::string onDisk, err;
    if (readFile(path, onDisk, err) && onDisk != savedText_)
        return error = path + ": changed since the editor read it; not written over", false;
    if (!eng::replaceFile(path, text_, error)) return false;
    savedText_ = text_;
    return true;
}

bool EditSession::floorAt(Vec3 at, float& height) {
    bool found = false;
    for (auto& o : world_.scene().objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        auto* g = o->getComponent<eng::Ground>();
        if (!g || !over(*o, *g, at)) continue;
        float y = o->position().y;
        if (!found || y > height) height = y;
        found = true;
    }
    return found;
}

Vec3 EditSession::snapped(Vec3 p, const Snap& snap) {
    if (snap.grid > 0) {
        p.x = std::round(p.x / snap.grid) * snap.grid;
        p.z = std::round(p.z / snap.grid) * snap.grid;
    }
    float y;
    if (snap.toFloor && floorAt(p, y)) p.y = y;
    // Whole millimetres: a dragged value written to the file reads as a designer would write it.
    auto mm = [](float v) {
        float r = std::round(v * 1000.0f) / 1000.0f;
        return r == 0 ? 0.0f : r;
    };
    return {mm(p.x), mm(p.y), mm(p.z)};
}

std::vector<std::string> EditSession::templates() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(dataDir_) / "templates", ec))
        if (e.path().extension() == ".json" && eng::ContentLibrary::isSafeName(e.path().stem().string()))
            out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string EditSession::freeName(const std::string& base) const {
    auto taken = [&](const std::string& n) {
        for (auto& o : const_cast<eng::World&>(world_).scene().objects())
            if (!o->isDestroyed() && o->name() == n) return true;
        return false;
    };
    if (!taken(base)) return base;
    size_t digits = base.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1])))
        --digits;
    const std::string stem = base.substr(0, digits);
    long n = digits < base.size() ? std::stol(base.substr(digits)) : 1;
    for (;;) {
        std::string name = stem + std::to_string(++n);
        if (!taken(name)) return name;
    }
}

// ---- commands ---------------------------------------------------------------------------------

bool EditSession::moveTo(const std::string& path, Vec3 worldPosition, const Snap& snap) {
    return change("move " + path, [&](eng::Scene&, std::string& err) {
        GameObject* o = object(path);
        if (!o) return err = error_, false;
        o->setPosition(snapped(worldPosition, snap));
        tidyPlace(*o);
        focus_ = o->path();
        return true;
    });
}

bool EditSession::turnTo(const std::string& path, Vec3 degrees, const Snap& snap) {
    return change("turn " + path, [&](eng::Scene&, std::string& err) {
        GameObject* o = object(path);
        if (!o) return err = error_, false;
        if (snap.angle > 0)
            for (float* a : {&degrees.x, &degrees.y, &degrees.z})
                *a = std::round(*a / snap.angle) * snap.angle;
        o->setLocalRotation(Quat::fromEuler(degrees));
        focus_ = o->path();
        return true;
    });
}

bool EditSession::scaleTo(const std::string& path, Vec3 scale) {
    return change("scale " + path, [&](eng::Scene&, std::string& err) {
        GameObject* o = object(path);
        if (!o) return err = error_, false;
        if (scale.x <= 0 || scale.y <= 0 || scale.z <= 0)
            return err = "a scale is above 0 on each axis", false;
        o->setLocalScale(scale);
        focus_ = o->path();
        return true;
    });
}

GameObject* EditSession::instantiate(const std::string& templateName, const std::string& name,
                                     GameObject* parent, std::string& error) {
    const eng::JsonDocument* doc = content_.templateDocPublic(templateName, error);
    if (!doc) return nullptr;
    GameObject* o = content_.instantiate(world_.scene(), templateName, {}, {}, error);
    if (!o) return nullptr;
    // Named and placed before it is noted: references to its own parts are told by their paths,
    // and the template's own ones ("Bar/Fill") must read as the same when the copy is written.
    o->setName(name);
    if (parent) o->setParent(parent, false);
    // As a scene entry naming the template makes it: the template's own place and turn.
    Vec3 v;
    std::string ignored;
    if (doc->root.contains("position") && eng::detail::readVec3(v, doc->root["position"], ignored))
        o->setLocalPosition(v);
    if (doc->root.contains("rotation") && eng::detail::readVec3(v, doc->root["rotation"], ignored))
        o->setLocalRotation(Quat::fromEuler(v));
    record_.noteNewCopy(*o, templateName);
    return o;
}

bool EditSession::addFromTemplate(const std::string& templateName, Vec3 worldPosition,
                                  const std::string& parentPath, const Snap& snap) {
    return change("add " + templateName, [&](eng::Scene&, std::string& err) {
        if (!eng::ContentLibrary::isSafeName(templateName) || !content_.hasTemplate(templateName))
            return err = "no template '" + templateName + "'", false;
        GameObject* parent = nullptr;
        if (!parentPath.empty() && !(parent = object(parentPath))) return err = error_, false;
        GameObject* o = instantiate(templateName, freeName(templateName), parent, err);
        if (!o) return false;
        o->setPosition(snapped(worldPosition, snap));
        tidyPlace(*o);
        focus_ = o->path();
        return true;
    });
}

bool EditSession::copy(const std::string& path, Vec3 offset) {
    return change("copy " + path, [&](eng::Scene& scene, std::string& err) {
        GameObject* source = object(path);
        if (!source) return err = error_, false;
        if (record_.inherited(*source))
            return err = "'" + path + "' is a part of a template copy: copy the whole copy", false;
        std::map<GameObject*, GameObject*> made; // source object to its copy
        // Objects first, so that the copies' references can name any of them.
        const std::string rootName = freeName(source->name());
        std::function<GameObject*(GameObject&, GameObject*)> clone = [&](GameObject& s,
                                                                         GameObject* parent) -> GameObject* {
            const std::string t = record_.templateOf(s);
            const std::string name = &s == source ? rootName : s.name();
            GameObject* c = t.empty() ? scene.createObject(name, parent) : instantiate(t, name, parent, err);
            if (!c) return nullptr;
            std::function<bool(GameObject&, GameObject&)> fill = [&](GameObject& from, GameObject& to) {
                made[&from] = &to;
                to.setName(from.name());
                to.setTag(from.tag());
                to.setActive(from.activeSelf());
                to.setLocalPosition(from.localPosition());
                to.setLocalRotation(from.localRotation());
                to.setLocalScale(from.localScale());
                for (auto& comp : from.components()) {
                    const eng::TypeInfo* type = comp->typeInfo();
                    if (type && !to.getComponentByName(type->name)) to.attach(type->create());
                }
                for (GameObject* child : from.children()) {
                    if (child->isDestroyed()) continue;
                    GameObject* same = record_.inherited(*child) ? to.findChild(child->name()) : nullptr;
                    if (same) {
                        if (!fill(*child, *same)) return false;
                    } else if (!clone(*child, &to)) {
                        return false;
                    }
                }
                return true;
            };
            return fill(s, *c) ? c : nullptr;
        };
        GameObject* root = clone(*source, source->parent());
        if (!root) return false;
        root->setName(rootName);
        root->setPosition(source->position() + offset);
        // References to anything copied name the copy.
        auto remap = [&](Json& v, auto& self) -> void {
            if (v.is_string()) {
                GameObject* target = scene.find(v.get<std::string>());
                auto it = target ? made.find(target) : made.end();
                if (it != made.end()) v = it->second->path();
            } else if (v.is_array()) {
                for (auto& e : v)
                    self(e, self);
            }
        };
        for (auto& [from, to] : made)
            for (auto& comp : from->components())
                for (auto& slot : eng::slotsOf(*comp)) {
                    if (slot.readOnly) continue;
                    Json v = slot.read();
                    if (slot.kind == "ref" || slot.kind == "list" || slot.kind == "array") remap(v, remap);
                    eng::FieldSlot target;
                    std::string e;
                    if (!eng::findField(*to, slot.type->name, slot.name, target, e)) continue;
                    if (target.read() == v) continue;
                    if (!target.write(world_, v, e))
                        return err = "copying " + eng::slotPath(slot) + ": " + e, false;
                }
        focus_ = root->path();
        return true;
    });
}

bool EditSession::remove(const std::string& path) {
    return change("remove " + path, [&](eng::Scene& scene, std::string& err) {
        GameObject* o = object(path);
        if (!o) return err = error_, false;
        if (record_.inherited(*o))
            return err = "'" + path + "' is a part of a template copy: switch it off instead", false;
        focus_ = o->parent() ? o->parent()->path() : "";
        scene.destroy(o);
        return true;
    });
}

bool EditSession::reparent(const std::string& path, const std::string& newParentPath) {
    return change(
        "move " + path + " under " + (newParentPath.empty() ? "the top" : newParentPath),
        [&](eng::Scene&, std::string& err) {
            GameObject* o = object(path);
            if (!o) return err = error_, false;
            GameObject* parent = nullptr;
            if (!newParentPath.empty() && !(parent = object(newParentPath))) return err = error_, false;
            if (record_.inherited(*o))
                return err = "'" + path + "' is a part of a template copy: it stays in its copy", false;
            for (GameObject* p = parent; p; p = p->parent())
                if (p == o) return err = "'" + path + "' cannot go under itself", false;
            for (GameObject* sibling : parent ? parent->children() : world_.scene().roots())
                if (sibling != o && sibling->name() == o->name())
                    return err = "'" + newParentPath + "' has a child named '" + o->name() + "' already",
                           false;
            // At the top an object is named by its name alone, which must then be its own.
            if (!parent && freeName(o->name()) != o->name())
                for (auto& other : world_.scene().objects())
                    if (other.get() != o && !other->isDestroyed() && other->name() == o->name())
                        return err = "at the top '" + o->name() + "' would share its name with '" +
                                     other->path() + "': rename it first",
                               false;
            o->setParent(parent, true);
            tidyPlace(*o);
            focus_ = o->path();
            return true;
        });
}

bool EditSession::setField(const std::string& path, const std::string& slot, const Json& value) {
    return change("set " + path + "/" + slot, [&](eng::Scene&, std::string& err) {
        GameObject* o = object(path);
        if (!o) return err = error_, false;
        size_t dot = slot.find('.');
        if (dot == std::string::npos) return err = "expected \"Type.field\", not '" + slot + "'", false;
        eng::FieldSlot s;
        if (!eng::findField(*o, slot.substr(0, dot), slot.substr(dot + 1), s, err)) return false;
        if (!s.write(world_, value, err)) return false;
        focus_ = o->path();
        return true;
    });
}

bool EditSession::setActive(const std::string& path, bool on) {
    return change(std::string(on ? "switch on " : "switch off ") + path, [&](eng::Scene&, std::string& err) {
        GameObject* o = object(path);
        if (!o) return err = error_, false;
        o->setActive(on);
        focus_ = o->path();
        return true;
    });
}

bool EditSession::rename(const std::string& path, const std::string& name) {
    return change("rename " + path, [&](eng::Scene&, std::string& err) {
        GameObject* o = object(path);
        if (!o) return err = error_, false;
        if (name.empty() || name.find('/') != std::string::npos)
            return err = "a name is not empty and has no '/'", false;
        if (record_.inherited(*o))
            return err = "'" + path + "' is a part of a template copy: it keeps its name", false;
        if (name != o->name() && freeName(name) != name)
            return err = "an object named '" + name + "' is in the scene already", false;
        o->setName(name);
        focus_ = o->path();
        return true;
    });
}

} // namespace ed
