#pragma once
// Navigation components: the walkable ground, agents that walk the mesh, and barriers that block
// agents while they are active (the barrier's solid collider blocks the heroine).
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Type.h"

namespace eng {

class NavSystem;

/// A walkable rectangle of ground centred on its object, `size` x by z.
class Ground : public Behaviour {
  public:
    Vec3 size{40, 0, 40};
    Color color{0.35f, 0.42f, 0.3f, 1};
    static void describe(TypeBuilder<Ground>& t) {
        t.field("size", &Ground::size).field("color", &Ground::color);
    }
};

/// Blocks agents while active and enabled: a box of `size` at its object.
class NavObstacle : public Behaviour {
  public:
    Vec3 size{1, 2, 1};
    void onEnabled() override;
    void onDisabled() override;
    void destroying() override;
    static void describe(TypeBuilder<NavObstacle>& t) { t.field("size", &NavObstacle::size); }

  private:
    friend class NavSystem;
    int obstacle_ = -1;
};

/// Walks its object over the navigation mesh toward a destination.
class NavAgent : public Behaviour {
  public:
    // Handed to the crowd when the agent is enabled: writing them later changes nothing until
    // the next enable, except speed through setSpeed().
    float speed = 3.5f;
    float radius = 0.4f;
    float acceleration = 20.0f;
    /// Stops this close to the destination.
    float stoppingDistance = 0.3f;
    /// Turns the object to face where it walks.
    bool updateRotation = true;

    /// Walks toward `target` (nearest point on the mesh); false when there is no way.
    bool setDestination(Vec3 target);
    /// Holds position, keeping the destination; resume() walks on.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }
    void setSpeed(float s);
    /// Moves the agent (and its object) to a point at once.
    void warp(Vec3 position);
    /// Distance left along the path, or 0 with no destination.
    float remainingDistance() const;
    bool hasDestination() const { return hasDestination_; }
    Vec3 destination() const { return destination_; }
    Vec3 velocity() const;

    void onEnabled() override;
    void onDisabled() override;
    void destroying() override;

    static void describe(TypeBuilder<NavAgent>& t);

  private:
    friend class NavSystem;
    /// The scene's navigation, kept once found: agents ask for it many times a frame.
    NavSystem& navSystem() const;
    NavSystem* system_ = nullptr; // lives as long as the scene, so as long as this agent
    int agent_ = -1;
    int listed_ = -1; // place in the system's list
    bool arrived_ = false;
    Vec3 lastPosition_;
    // The heading last turned to and the rotation it gave.
    Vec3 facedAlong_;
    Quat facedRotation_;
    bool stopped_ = false;
    bool hasDestination_ = false;
    Vec3 destination_;
};

} // namespace eng
