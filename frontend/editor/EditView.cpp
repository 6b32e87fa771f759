#include "frontend/editor/EditView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"

namespace ed {

using eng::GameObject;
using eng::Quat;
using eng::Vec3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

/// Distance along the ray to a ball, or infinity.
float hitBall(Vec3 from, Vec3 dir, Vec3 c, float r) {
    Vec3 m = from - c;
    float b = m.dot(dir), q = m.dot(m) - r * r;
    if (q > 0 && b > 0) return kInf;
    float disc = b * b - q;
    if (disc < 0) return kInf;
    return std::max(0.0f, -b - std::sqrt(disc));
}

/// Distance along the ray to a box turned with `turn`, or infinity.
float hitBox(Vec3 from, Vec3 dir, Vec3 c, Vec3 half, Quat turn) {
    Quat inv = turn.inverse();
    Vec3 o = inv.rotate(from - c), d = inv.rotate(dir);
    float near = -kInf, far = kInf;
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(da[i]) < 1e-8f) {
            if (std::fabs(oa[i]) > ha[i]) return kInf;
            continue;
        }
        float t1 = (-ha[i] - oa[i]) / da[i], t2 = (ha[i] - oa[i]) / da[i];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far || far < 0) return kInf;
    }
    return std::max(0.0f, near);
}

} // namespace

void EditCamera::orbit(float yawDegrees, float pitchDegrees) {
    yaw = std::fmod(yaw + yawDegrees, 360.0f);
    pitch = std::clamp(pitch + pitchDegrees, -89.0f, 89.0f);
}

void EditCamera::pan(float right, float up) {
    // A fraction of the view's height, in metres at the target's distance.
    float height = 2 * distance * std::tan(fieldOfView * 0.5f * eng::kDegToRad);
    Quat r = rotation();
    target = target + r.right() * (right * height) + r.up() * (up * height);
}

void EditCamera::zoom(float factor) {
    distance = std::clamp(distance * factor, 1.0f, 500.0f);
}

void EditCamera::frame(eng::Scene& scene) {
    Vec3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    bool any = false;
    for (auto& o : scene.objects()) {
        auto* g = o->isDestroyed() ? nullptr : o->getComponent<eng::Ground>();
        if (!g) continue;
        Vec3 c = o->position(), h{g->size.x * 0.5f, 0, g->size.z * 0.5f};
        lo = {std::min(lo.x, c.x - h.x), std::min(lo.y, c.y), std::min(lo.z, c.z - h.z)};
        hi = {std::max(hi.x, c.x + h.x), std::max(hi.y, c.y), std::max(hi.z, c.z + h.z)};
        any = true;
    }
    if (!any) return;
    target = (lo + hi) * 0.5f;
    // From behind and a little aside, so that the arrows along z and up part on screen.
    yaw = 20;
    pitch = 55;
    distance = std::clamp(std::max(hi.x - lo.x, hi.z - lo.z) * 0.9f, 5.0f, 400.0f);
}

void EditCamera::frameOn(Vec3 at) {
    target = at;
    distance = 10;
}

float EditCamera::handleReach(Vec3 at) const {
    const float depth = std::max(1.0f, (at - eye()).dot(rotation().forward()));
    return 0.15f * 2 * depth * std::tan(fieldOfView * 0.5f * eng::kDegToRad);
}

Quat EditCamera::rotation() const {
    return Quat::fromEuler({pitch, yaw, 0});
}

Vec3 EditCamera::eye() const {
    return target - rotation().forward() * distance;
}

void EditCamera::ray(float x, float y, float aspect, Vec3& from, Vec3& dir) const {
    float t = std::tan(fieldOfView * 0.5f * eng::kDegToRad);
    Quat r = rotation();
    from = eye();
    dir = (r.forward() + r.right() * ((2 * x - 1) * t * aspect) + r.up() * ((1 - 2 * y) * t)).normalized();
}

bool EditCamera::project(Vec3 p, float aspect, float& x, float& y) const {
    Quat inv = rotation().inverse();
    Vec3 v = inv.rotate(p - eye());
    if (v.z <= 1e-4f) return false;
    float t = std::tan(fieldOfView * 0.5f * eng::kDegToRad);
    x = 0.5f + v.x / (v.z * t * aspect) * 0.5f;
    y = 0.5f - v.y / (v.z * t) * 0.5f;
    return true;
}

bool hitHeight(Vec3 from, Vec3 dir, float y, Vec3& at) {
    if (std::fabs(dir.y) < 1e-6f) return false;
    float t = (y - from.y) / dir.y;
    if (t < 0) return false;
    at = from + dir * t;
    return true;
}

GameObject* pick(eng::Scene& scene, Vec3 from, Vec3 dir, const eng::SceneRecord* record) {
    // The nearest of what stands in the level (characters, waypoints, markers, small boxes);
    // failing that the nearest wall or area; failing that the ground.
    GameObject* best = nullptr;
    int bestRank = 3;
    float bestDistance = kInf;
    auto consider = [&](GameObject* o, float distance, int rank) {
        if (distance == kInf) return;
        if (rank < bestRank || (rank == bestRank && distance < bestDistance)) {
            best = o;
            bestRank = rank;
            bestDistance = distance;
        }
    };
    for (auto& up : scene.objects()) {
        GameObject* o = up.get();
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        const Vec3 s = o->localScale();
        bool shaped = false;
        for (auto& c : o->components()) {
            if (auto* sphere = dynamic_cast<eng::SphereCollider*>(c.get())) {
                float r = sphere->radius * std::max({s.x, s.y, s.z});
                Vec3 at = o->position() + o->rotation().rotate(sphere->center.scaled(s));
                consider(o, hitBall(from, dir, at, r), 0);
                shaped = true;
            } else if (auto* box = dynamic_cast<eng::BoxCollider*>(c.get())) {
                Vec3 h = box->size.scaled(s) * 0.5f;
                Vec3 at = o->position() + o->rotation().rotate(box->center.scaled(s));
                const bool small = !box->isTrigger && 8 * h.x * h.y * h.z < 8;
                consider(o, hitBox(from, dir, at, h, o->rotation()), small ? 0 : 1);
                shaped = true;
            } else if (auto* ground = dynamic_cast<eng::Ground*>(c.get())) {
                Vec3 h{ground->size.x * 0.5f, 0.01f, ground->size.z * 0.5f};
                consider(o, hitBox(from, dir, o->position(), h, o->rotation()), 2);
                shaped = true;
            }
        }
        // A marker (a tour's, a pose's): a small ball about its place.
        if (!shaped && o->components().empty() && o->children().empty())
            consider(o, hitBall(from, dir, o->position(), 0.3f), 0);
    }
    while (best && record && record->inherited(*best) && best->parent())
        best = best->parent();
    return best;
}

int pickHandle(const std::vector<Handle>& handles, const EditCamera& camera, float aspect, float x, float y,
               float reach) {
    // On a tie the object's own handles (listed first) win over its chain's points.
    int best = -1;
    float bestD = reach;
    for (size_t i = 0; i < handles.size(); ++i) {
        float hx, hy;
        if (!camera.project(handles[i].at, aspect, hx, hy)) continue;
        float d = std::hypot((hx - x) * aspect, hy - y);
        if (d < bestD || (best < 0 && d <= bestD)) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

} // namespace ed
