#include "frontend/picture/PicturePaths.h"

#include <memory>

#include "engine/content/Scenario.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/Effects.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "frontend/picture/EventLog.h"
#include "frontend/picture/Picture.h"

namespace pic {

namespace {

bool isWithin(const eng::GameObject& o, const eng::GameObject& top) {
    for (const eng::GameObject* p = &o; p; p = p->parent())
        if (p == &top) return true;
    return false;
}

// The result is false in every case, so a reader can return this call directly.
bool unknownField(const std::string& kind, const std::string& field, const char* fields, std::string& error) {
    error = "picture:" + kind + " has no field '" + field + "' (" + fields + ")";
    return false;
}

bool readFigure(const Picture& p, const eng::GameObject& o, const std::string& field, eng::Json& v,
                std::string& error) {
    const Figure* f = nullptr;
    // The first figure of the object holds until a Character one replaces it, so another shape
    // drawn earlier cannot hide the character.
    for (const Figure& x : p.figures)
        if (x.object == &o && (!f || x.shape == Figure::Shape::Character)) f = &x;
    // Absence is an answer here, not an error: the comma stores the bool, then returns true.
    if (field == "drawn") return v = f != nullptr, true;
    if (field != "state" && field != "look")
        return unknownField("figure", field, "drawn, state, look", error);
    if (!f || f->shape != Figure::Shape::Character) {
        error = "no character figure of '" + o.path() + "' is drawn";
        return false;
    }
    v = field == "state" ? f->state : f->look;
    return true;
}

bool readBar(const Picture& p, const eng::GameObject& o, const std::string& field, eng::Json& v,
             std::string& error) {
    const Bar* bar = nullptr;
    // A bar belongs to its image's object and to its owner alike. The first match stands unless a
    // later one is filled and it is not.
    for (const Bar& b : p.bars)
        if ((&b.image->gameObject() == &o || b.owner == &o) && (!bar || (b.filled && !bar->filled))) bar = &b;
    if (field == "shown") return v = bar != nullptr, true;
    if (field != "fill") return unknownField("bar", field, "shown, fill", error);
    if (!bar) {
        error = "no bar of '" + o.path() + "' is drawn";
        return false;
    }
    v = bar->fill;
    return true;
}

bool readEffect(const Picture& p, const eng::GameObject& o, const std::string& field, eng::Json& v,
                std::string& error) {
    const Effect* e = nullptr;
    for (const Effect& x : p.effects)
        if (&x.effect->gameObject() == &o) e = &x;
    if (field == "playing") return v = e != nullptr, true;
    if (field != "kind") return unknownField("effect", field, "playing, kind", error);
    if (!e) {
        error = "no effect of '" + o.path() + "' is playing";
        return false;
    }
    v = e->kind;
    return true;
}

bool readElement(const Picture& p, const eng::GameObject& o, const std::string& field, eng::Json& v,
                 std::string& error) {
    if (field == "reachableInside") {
        int n = 0;
        for (const Element& e : p.elements)
            n += e.tapReachable && isWithin(e.widget->gameObject(), o);
        return v = n, true;
    }
    const Element* e = nullptr;
    for (const Element& x : p.elements)
        if (&x.widget->gameObject() == &o && !e) e = &x;
    if (field == "shown") return v = e != nullptr, true;
    if (field == "reachable") return v = e && e->tapReachable, true;
    if (field == "keyed") return v = e && e->keyReachable(), true;
    if (field == "key") {
        if (!e || !e->keyReachable()) return v = "", true;
        return v = !e->key.empty() ? e->key : std::to_string(e->number), true;
    }
    if (field == "keys") { // every key that reaches it
        v = eng::Json::array();
        if (e && e->tapReachable && !e->key.empty()) v.push_back(e->key);
        if (e && e->tapReachable && e->number > 0) v.push_back(std::to_string(e->number));
        return true;
    }
    if (field != "label" && field != "rect")
        return unknownField("ui", field, "shown, reachable, keyed, key, keys, label, rect, reachableInside",
                            error);
    if (!e) {
        error = "'" + o.path() + "' is not on screen";
        return false;
    }
    if (field == "label") return v = e->label, true;
    v = eng::Json::array({e->rect.min.x, e->rect.min.y, e->rect.max.x, e->rect.max.y});
    return true;
}

/// "KIND" or "KIND/PATH" of an events path; false with a message naming every kind.
bool readEventPath(const std::string& rest, int& kind, std::string& object, std::string& error) {
    const size_t slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    kind = eventNamed(name);
    if (kind < 0) return error = "events:" + rest + ": no event '" + name + "' (" + eventNames() + ")", false;
    object = slash == std::string::npos ? "" : rest.substr(slash + 1);
    if (slash != std::string::npos && object.empty())
        return error = "events:" + rest + ": expected events:KIND or events:KIND/PATH", false;
    return true;
}

} // namespace

bool readPicturePath(eng::World& world, const std::string& path, eng::Json& value, std::string& error) {
    if (path.rfind("key/", 0) == 0) { // the button a key reaches: its object's path, "" for none
        if (!world.hasScene()) return error = "picture:" + path + ": no scene", false;
        const Picture p = buildPicture(world, world.input().screen);
        const Element* e = p.keyTarget(path.substr(4));
        value = e ? e->widget->gameObject().path() : std::string();
        return true;
    }
    const size_t slash = path.find('/'), dot = path.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash + 2) {
        error = "picture:" + path + ": expected KIND/OBJECT/PATH.FIELD (figure, bar, effect, ui)";
        return false;
    }
    const std::string kind = path.substr(0, slash), object = path.substr(slash + 1, dot - slash - 1),
                      field = path.substr(dot + 1);
    if (kind != "figure" && kind != "bar" && kind != "effect" && kind != "ui") {
        error = "picture:" + path + ": no kind '" + kind + "' (figure, bar, effect, ui)";
        return false;
    }
    if (!world.hasScene()) {
        error = "picture:" + path + ": no scene";
        return false;
    }
    const eng::GameObject* o = world.scene().find(object);
    if (!o) {
        error = "picture:" + path + ": no object '" + object + "'";
        return false;
    }
    const Picture p = buildPicture(world, world.input().screen);
    if (kind == "figure") return readFigure(p, *o, field, value, error);
    if (kind == "bar") return readBar(p, *o, field, value, error);
    if (kind == "effect") return readEffect(p, *o, field, value, error);
    return readElement(p, *o, field, value, error);
}

void addPicturePaths(eng::ScenarioRunner& runner) {
    runner.addPathReader("picture:", [](eng::World& w, const std::string& rest, eng::Json& v,
                                        std::string& err) { return readPicturePath(w, rest, v, err); });
}

void addEventPaths(eng::ScenarioRunner& runner, eng::World& world) {
    // Each event is kept with the path of its object as it was raised: a soldier who fell and
    // has since gone still counts.
    struct Seen {
        int kind;
        std::string object;
    };
    struct SinceAction {
        std::vector<Seen> seen;
        std::vector<eng::Events::Listening> listening;
    };
    auto since = std::make_shared<SinceAction>();
    since->listening = listenToAll(world, [seen = &since->seen](const Event& e) {
        const eng::GameObject* o = eventObject(e);
        seen->push_back({static_cast<int>(e.index()), o ? o->path() : std::string()});
    });
    runner.addBeforeAction([since] { since->seen.clear(); });
    runner.addPathReader(
        "events:",
        [since](eng::World&, const std::string& rest, eng::Json& v, std::string& err) {
            int kind = -1;
            std::string object;
            if (!readEventPath(rest, kind, object, err)) return false;
            size_t n = 0;
            for (const Seen& s : since->seen)
                n += s.kind == kind && (object.empty() || s.object == object);
            v = n;
            return true;
        },
        [](const std::string& rest, std::string& err) {
            int kind = -1;
            std::string object;
            return readEventPath(rest, kind, object, err);
        });
}

} // namespace pic
