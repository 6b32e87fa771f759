#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

namespace {
Vec3 worldScale(const GameObject& o) {
    Vec3 s = o.localScale();
    for (GameObject* p = o.parent(); p; p = p->parent())
        s = s.scaled(p->localScale());
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float boxYawOf(const GameObject& o) {
    Vec3 f = o.rotation().forward();
    return std::atan2(f.x, f.z) / kDegToRad;
}
} // namespace

Vec3 Collider::worldCenter() const {
    const GameObject& o = gameObject();
    return o.position() + o.rotation().rotate(center.scaled(worldScale(o)));
}

void Collider::onEnabled() {
    scene().system<PhysicsSystem>().add(*this);
}
void Collider::onDisabled() {
    scene().system<PhysicsSystem>().remove(*this);
}
void Collider::destroying() {
    // Without a body there is nothing to remove, and the system is looked up in a way that allows
    // for its absence.
    if (body_ != kNoBody)
        if (auto* sys = scene().findSystem<PhysicsSystem>()) sys->remove(*this);
}

Shape SphereCollider::worldShape() const {
    Vec3 s = worldScale(gameObject());
    // The largest axis wins: radius 0.5 under scale (1, 3, 2) gives 1.5.
    return Sphere{worldCenter(), radius * std::max({s.x, s.y, s.z})};
}

Shape BoxCollider::worldShape() const {
    Vec3 s = worldScale(gameObject());
    return Box{worldCenter(), size.scaled(s) * 0.5f, boxYawOf(gameObject())};
}

Shape CapsuleCollider::worldShape() const {
    Vec3 s = worldScale(gameObject());
    return Capsule{worldCenter(), radius * std::max(s.x, s.z), height * s.y};
}

} // namespace eng
