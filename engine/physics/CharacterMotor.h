#pragma once
// Moves its object with the on-screen stick: while the stick is pushed the character jogs in the
// pushed direction relative to the camera, turns to face it, and slides along solid colliders.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Joystick.h"

namespace eng {

class CharacterMotor : public Behaviour {
  public:
    Ref<Joystick> joystick;
    /// Scene units per second at full deflection.
    float speed = 4.0f;
    /// Degrees per second the character turns toward the pushed direction.
    float turnSpeed = 720.0f;
    /// The size of the body that slides along walls.
    float radius = 0.4f;
    float height = 1.8f;
    /// Movement is relative to this camera object; the scene's main camera when empty.
    Ref<GameObject> cameraObject;

    void onEnabled() override;
    void onDisabled() override;
    /// One fixed step of motion (the physics system calls it after every physicsStep()).
    void move(float dt);

    static void describe(TypeBuilder<CharacterMotor>& t) {
        t.field("joystick", &CharacterMotor::joystick).field("speed", &CharacterMotor::speed);
        t.field("turnSpeed", &CharacterMotor::turnSpeed).field("radius", &CharacterMotor::radius);
        t.field("height", &CharacterMotor::height).field("cameraObject", &CharacterMotor::cameraObject);
    }
};

} // namespace eng
