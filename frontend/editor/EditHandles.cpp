#include "frontend/editor/EditHandles.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldList.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"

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

} // namespace

std::vector<Handle> handlesOf(eng::Scene& scene, const std::string& path) {
    std::vector<Handle> out;
    GameObject* o = scene.find(path);
    if (!o) return out;
    out.push_back({Handle::Place, o->path(), o->position()});
    if (auto* s = o->getComponent<eng::SphereCollider>())
        out.push_back({Handle::Radius, o->path(),
                       centerOf(*o, s->center) + o->rotation().right() * (s->radius * o->localScale().x)});
    if (auto* b = o->getComponent<eng::BoxCollider>()) {
        Vec3 c = centerOf(*o, b->center);
        out.push_back(
            {Handle::Width, o->path(), c + o->rotation().right() * (b->size.x * 0.5f * o->localScale().x)});
        out.push_back(
            {Handle::Depth, o->path(), c + o->rotation().forward() * (b->size.z * 0.5f * o->localScale().z)});
    }
    for (auto& chain : chains(scene, *o))
        for (GameObject* p : chain)
            if (p != o) out.push_back({Handle::Point, p->path(), p->position()});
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

bool drag(EditSession& edit, const Handle& h, Vec3 to, const Snap& snap) {
    if (h.kind == Handle::Place || h.kind == Handle::Point) return edit.moveTo(h.object, to, snap);
    const char* what = h.kind == Handle::Radius ? "radius" : (h.kind == Handle::Width ? "width" : "depth");
    return edit.change(
        std::string("drag the ") + what + " of " + h.object, [&](eng::Scene& scene, std::string& err) {
            GameObject* o = scene.find(h.object);
            if (!o) return err = "no object '" + h.object + "'", false;
            auto set = [&](const char* slot, const Json& v) {
                eng::FieldSlot s;
                const std::string name(slot);
                const size_t dot = name.find('.');
                return eng::findField(*o, name.substr(0, dot), name.substr(dot + 1), s, err) &&
                       s.write(edit.world(), v, err);
            };
            if (h.kind == Handle::Radius) {
                auto* s = o->getComponent<eng::SphereCollider>();
                if (!s) return err = "'" + h.object + "' has no SphereCollider", false;
                Vec3 d = to - centerOf(*o, s->center);
                float r = std::sqrt(d.x * d.x + d.z * d.z) / std::max(1e-3f, o->localScale().x);
                return set("SphereCollider.radius", mm(std::max(0.05f, r)));
            }
            auto* b = o->getComponent<eng::BoxCollider>();
            if (!b) return err = "'" + h.object + "' has no BoxCollider", false;
            const bool width = h.kind == Handle::Width;
            Vec3 axis = width ? o->rotation().right() : o->rotation().forward();
            float scale = width ? o->localScale().x : o->localScale().z;
            float half = (to - centerOf(*o, b->center)).dot(axis) / std::max(1e-3f, scale);
            float full = mm(std::max(0.1f, 2 * half));
            Vec3 size = b->size;
            (width ? size.x : size.z) = full;
            if (!set("BoxCollider.size", Json::array({size.x, size.y, size.z}))) return false;
            // A barrier's obstacle keeps the size of its wall.
            if (auto* ob = o->getComponent<eng::NavObstacle>()) {
                Vec3 s = ob->size;
                (width ? s.x : s.z) = full;
                if (!set("NavObstacle.size", Json::array({s.x, s.y, s.z}))) return false;
            }
            return true;
        });
}

} // namespace ed
