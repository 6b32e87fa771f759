#include "frontend/editor/EditHandles.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldList.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "frontend/editor/EditView.h"

namespace ed {

using eng::GameObject;
using eng::Json;
using eng::Vec3;

namespace {

Vec3 centerOf(const GameObject& o, Vec3 center) {
    return o.position() + o.rotation().rotate(center.scaled(o.localScale()));
}

float mm(float v) {
    float r = std::round(v * 1000.0f) / 1000.0f;
    return r == 0 ? 0.0f : r;
}

/// A direction laid flat on the ground, of length 1 (`fallback` when it stands upright).
Vec3 flat(Vec3 d, Vec3 fallback) {
    d.y = 0;
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    return len < 1e-4f ? fallback : d * (1 / len);
}

/// Degrees about the upright from +Z towards +X, as the engine's yaw turns.
float yawOf(Vec3 d) {
    return std::atan2(d.x, d.z) / eng::kDegToRad;
}

float across(Vec3 d) {
    return std::sqrt(d.x * d.x + d.z * d.z);
}

/// The objects of each list field of the object whose every item names one: its chains.
std::vector<std::vector<GameObject*>> chains(eng::Scene& scene, GameObject& o) {
    std::vector<std::vector<GameObject*>> out;
    for (auto& slot : eng::listFields(o)) {
        if (slot.kind != "list") continue;
        Json v = slot.read();
        if (!v.is_array() || v.size() < 2) continue;
        std::vector<GameObject*> points;
        for (auto& item : v) {
            GameObject* p = item.is_string() ? scene.find(item.get<std::string>()) : nullptr;
            if (!p) break;
            points.push_back(p);
        }
        if (points.size() == v.size()) out.push_back(std::move(points));
    }
    // A group of waypoints holds its chain as its children.
    std::vector<GameObject*> held;
    for (GameObject* c : o.children())
        if (c->compareTag("Navigation")) held.push_back(c);
    if (held.size() >= 2) out.push_back(std::move(held));
    return out;
}

/// What a drag of a handle to a point gives, shared by the drag and its preview.
struct Target {
    enum What { Place, Angles, Scale, Fields } what = Place;
    Vec3 value;
    /// For a place: how it lands (an arrow's drag is already where it goes).
    Snap snap;
    std::vector<std::pair<std::string, Json>> fields; // "Type.field" and its value
    std::string label;
};

bool targetOf(EditSession& edit, const Handle& h, Vec3 to, const Snap& snap, Target& t, std::string& err) {
    GameObject* o = edit.scene().find(h.object);
    if (!o) return err = "no object '" + h.object + "'", false;
    switch (h.kind) {
    case Handle::Place:
    case Handle::Point:
        t.what = Target::Place;
        t.value = to;
        t.snap = snap;
        return true;
    case Handle::Axis: {
        Vec3 p = h.origin + h.axis * (to - h.at).dot(h.axis);
        // Only the way it moves lands on the grid; the rest stays where it was.
        if (snap.grid > 0 && std::fabs(h.axis.y) < 0.5f) {
            if (std::fabs(h.axis.x) > 0.5f) p.x = std::round(p.x / snap.grid) * snap.grid;
            if (std::fabs(h.axis.z) > 0.5f) p.z = std::round(p.z / snap.grid) * snap.grid;
        }
        t.what = Target::Place;
        t.value = p;
        return true;
    }
    case Handle::Turn: {
        float turn = yawOf(to - h.origin) - yawOf(h.at - h.origin);
        turn = std::remainder(turn, 360.0f);
        Vec3 a = h.base + Vec3{0, turn, 0};
        if (snap.angle > 0)
            for (float* v : {&a.x, &a.y, &a.z})
                *v = std::round(*v / snap.angle) * snap.angle;
        t.what = Target::Angles;
        t.value = a;
        return true;
    }
    case Handle::Scale: {
        const float factor = across(to - h.origin) / std::max(1e-3f, across(h.at - h.origin));
        auto r = [&](float v) { return std::max(0.01f, std::round(v * factor * 1000.0f) / 1000.0f); };
        t.what = Target::Scale;
        t.value = {r(h.base.x), r(h.base.y), r(h.base.z)};
        return true;
    }
    case Handle::Radius: {
        auto* s = o->getComponent<eng::SphereCollider>();
        if (!s) return err = "'" + h.object + "' has no SphereCollider", false;
        float r = across(to - centerOf(*o, s->center)) / std::max(1e-3f, o->localScale().x);
        t.what = Target::Fields;
        t.fields = {{"SphereCollider.radius", mm(std::max(0.05f, r))}};
        t.label = "drag the radius of " + h.object;
        return true;
    }
    case Handle::Width:
    case Handle::Depth: {
        auto* b = o->getComponent<eng::BoxCollider>();
        if (!b) return err = "'" + h.object + "' has no BoxCollider", false;
        const bool width = h.kind == Handle::Width;
        Vec3 axis = width ? o->rotation().right() : o->rotation().forward();
        float scale = width ? o->localScale().x : o->localScale().z;
        float half = (to - centerOf(*o, b->center)).dot(axis) / std::max(1e-3f, scale);
        float full = mm(std::max(0.1f, 2 * half));
        Vec3 size = b->size;
        (width ? size.x : size.z) = full;
        t.what = Target::Fields;
        t.fields = {{"BoxCollider.size", Json::array({size.x, size.y, size.z})}};
        // A barrier's obstacle keeps the size of its wall.
        if (auto* ob = o->getComponent<eng::NavObstacle>()) {
            Vec3 s = ob->size;
            (width ? s.x : s.z) = full;
            t.fields.push_back({"NavObstacle.size", Json::array({s.x, s.y, s.z})});
        }
        t.label = std::string("drag the ") + (width ? "width" : "depth") + " of " + h.object;
        return true;
    }
    }
    return err = "no such handle", false;
}

bool setFields(eng::World& world, GameObject& o, const Target& t, std::string& err) {
    for (auto& [slot, value] : t.fields) {
        eng::FieldSlot s;
        const size_t dot = slot.find('.');
        if (!eng::findField(o, slot.substr(0, dot), slot.substr(dot + 1), s, err) ||
            !s.write(world, value, err))
            return false;
    }
    return true;
}

} // namespace

std::vector<Handle> handlesOf(eng::Scene& scene, const std::string& path, Tool tool, float reach) {
    std::vector<Handle> out;
    GameObject* o = scene.find(path);
    if (!o) return out;
    const Vec3 at = o->position();
    auto own = [&](Handle::Kind kind, Vec3 where) {
        Handle h;
        h.kind = kind;
        h.object = o->path();
        h.at = where;
        h.origin = at;
        return h;
    };
    switch (tool) {
    case Tool::Move:
        out.push_back(own(Handle::Place, at));
        for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
            Handle h = own(Handle::Axis, at + axis * reach);
            h.axis = axis;
            out.push_back(h);
        }
        break;
    case Tool::Turn: {
        Handle h = own(Handle::Turn, at + flat(o->rotation().forward(), {0, 0, 1}) * reach);
        h.base = o->localRotation().euler();
        out.push_back(h);
        break;
    }
    case Tool::Scale: {
        Handle h = own(Handle::Scale, at + flat(o->rotation().right(), {1, 0, 0}) * reach);
        h.base = o->localScale();
        out.push_back(h);
        break;
    }
    }
    if (auto* s = o->getComponent<eng::SphereCollider>())
        out.push_back(own(Handle::Radius,
                          centerOf(*o, s->center) + o->rotation().right() * (s->radius * o->localScale().x)));
    if (auto* b = o->getComponent<eng::BoxCollider>()) {
        Vec3 c = centerOf(*o, b->center);
        out.push_back(own(Handle::Width, c + o->rotation().right() * (b->size.x * 0.5f * o->localScale().x)));
        out.push_back(
            own(Handle::Depth, c + o->rotation().forward() * (b->size.z * 0.5f * o->localScale().z)));
    }
    for (auto& chain : chains(scene, *o))
        for (GameObject* p : chain)
            if (p != o) {
                Handle h;
                h.kind = Handle::Point;
                h.object = p->path();
                h.at = h.origin = p->position();
                out.push_back(h);
            }
    return out;
}

std::vector<std::vector<Vec3>> chainsOf(eng::Scene& scene, const std::string& path) {
    std::vector<std::vector<Vec3>> out;
    GameObject* o = scene.find(path);
    if (!o) return out;
    for (auto& chain : chains(scene, *o)) {
        std::vector<Vec3> line;
        for (GameObject* p : chain)
            line.push_back(p->position());
        out.push_back(std::move(line));
    }
    return out;
}

bool dragPoint(const Handle& h, Vec3 from, Vec3 dir, Vec3& to) {
    if (h.kind != Handle::Axis) return hitHeight(from, dir, h.at.y, to);
    // The point of the arrow's line nearest the ray.
    const Vec3 w = h.at - from;
    const float b = h.axis.dot(dir), d = h.axis.dot(w), e = dir.dot(w);
    const float denom = 1 - b * b;
    if (denom < 1e-4f) return false;           // the ray runs along the arrow
    if ((e - b * d) / denom < 0) return false; // behind the eye
    to = h.at + h.axis * ((b * e - d) / denom);
    return true;
}

bool drag(EditSession& edit, const Handle& h, Vec3 to, const Snap& snap) {
    Target t;
    std::string err;
    if (!targetOf(edit, h, to, snap, t, err)) return edit.refuse(err);
    switch (t.what) {
    case Target::Place:
        return edit.moveTo(h.object, t.value, t.snap);
    case Target::Angles:
        return edit.turnTo(h.object, t.value);
    case Target::Scale:
        return edit.scaleTo(h.object, t.value);
    case Target::Fields:
        break;
    }
    return edit.change(t.label, [&](eng::Scene& scene, std::string& e) {
        GameObject* o = scene.find(h.object);
        if (!o) return e = "no object '" + h.object + "'", false;
        return setFields(edit.world(), *o, t, e);
    });
}

bool preview(EditSession& edit, const Handle& h, Vec3 to, const Snap& snap) {
    Target t;
    std::string err;
    if (!targetOf(edit, h, to, snap, t, err)) return false;
    GameObject* o = edit.scene().find(h.object);
    switch (t.what) {
    case Target::Place:
        o->setPosition(edit.snapPoint(t.value, t.snap));
        return true;
    case Target::Angles:
        o->setLocalRotation(eng::Quat::fromEuler(t.value));
        return true;
    case Target::Scale:
        o->setLocalScale(t.value);
        return true;
    case Target::Fields:
        break;
    }
    return setFields(edit.world(), *o, t, err);
}

} // namespace ed
