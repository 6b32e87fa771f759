#pragma once
// Collider components: a sphere, box or vertical capsule on an object, a trigger or solid.
// Trigger events reach every enabled behaviour of both objects, with the other collider.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/physics/CollisionWorld.h"

namespace eng {

class PhysicsSystem;

class Collider : public Behaviour {
  public:
    /// A trigger reports overlaps and never blocks; a solid blocks the character motor.
    bool isTrigger = false;
    /// Offset from the object's position, in the object's frame.
    Vec3 center;

    /// The shape in world space, from the object's current transform.
    virtual Shape worldShape() const = 0;
    BodyId body() const { return body_; }

    void onEnabled() override;
    void onDisabled() override;
    void destroying() override;

  protected:
    Vec3 worldCenter() const;
    template <class T> static void describeCollider(TypeBuilder<T>& t) {
        t.field("isTrigger", &T::isTrigger).field("center", &T::center);
    }

  private:
    friend class PhysicsSystem;
    BodyId body_ = kNoBody;
    uint32_t live_ = 0;   // place in the system's list
    uint32_t makeup_ = 0; // the object's makeup its layers were taken from
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    Shape worldShape() const override;
    static void describe(TypeBuilder<SphereCollider>& t) {
        describeCollider(t);
        t.field("radius", &SphereCollider::radius);
    }
};

class BoxCollider : public Collider {
  public:
    /// Full size along the object's axes (scaled by the object's scale).
    Vec3 size{1, 1, 1};
    Shape worldShape() const override;
    static void describe(TypeBuilder<BoxCollider>& t) {
        describeCollider(t);
        t.field("size", &BoxCollider::size);
    }
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    Shape worldShape() const override;
    static void describe(TypeBuilder<CapsuleCollider>& t) {
        describeCollider(t);
        t.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
    }
};

} // namespace eng
