#pragma once
// The scene's colliders. Each physics step: character motors move, shapes follow their objects,
// then the trigger pass tells both objects' behaviours of every enter, stay and leave.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/CollisionWorld.h"

namespace eng {

class Collider;
class CharacterMotor;

class PhysicsSystem : public SceneSystem {
  public:
    explicit PhysicsSystem(Scene& scene) : scene_(scene) {}
    int order() const override { return 100; }
    void physicsStep(float dt) override;

    CollisionWorld& world() { return world_; }
    /// The collider of a body, or null once it is gone.
    Collider* collider(BodyId id) const;

    void add(Collider& c);
    void remove(Collider& c);
    void addMotor(CharacterMotor& m);
    void removeMotor(CharacterMotor& m);
    const std::vector<Ref<CharacterMotor>>& motors() const { return motors_; }
    /// The characters walking the scene by other means (the navigation's agents), which the
    /// motors slide around; whoever moves them keeps the list.
    std::vector<Disc>& standing() { return standing_; }

  private:
    void dispatch(const PairEvent& e);
    /// The collision layer of a tag: one per tag while they last, the 64th shared by the rest.
    uint8_t layerOf(const std::string& tag);
    /// What the collider's body is and listens to, from its object's tag and behaviours.
    void refreshLayers(Collider& c);
    Scene& scene_;
    CollisionWorld world_;
    std::vector<Ref<Collider>> byBody_; // index = body id
    std::vector<Collider*> live_;       // unordered; each collider knows its place
    std::unordered_map<std::string, uint8_t> layers_;
    std::vector<Ref<CharacterMotor>> motors_;
    std::vector<PairEvent> events_;
    std::vector<Disc> standing_;
};

} // namespace eng
