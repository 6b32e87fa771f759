#include "engine/physics/CharacterMotor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

void CharacterMotor::onEnabled() {
    scene().system<PhysicsSystem>().addMotor(*this);
}
void CharacterMotor::onDisabled() {
    scene().system<PhysicsSystem>().removeMotor(*this);
}

void CharacterMotor::move(float dt) {
    Joystick* stick = joystick.get();
    if (!stick) return;
    float h = stick->Horizontal(), v = stick->Vertical();
    if (h == 0 && v == 0) return;
    // Camera-relative: "up" on the stick walks away from the camera on the ground plane.
    Vec3 fwd{0, 0, 1}, right{1, 0, 0};
    GameObject* cam = cameraObject.get();
    if (!cam)
        if (Camera* c = Camera::main(scene())) cam = &c->gameObject();
    if (cam) {
        Vec3 f = cam->forward();
        f.y = 0;
        if (f.lengthSq() > 1e-8f) {
            fwd = f.normalized();
            right = Vec3{fwd.z, 0, -fwd.x};
        }
    }
    Vec3 dir = right * h + fwd * v;
    float amount = std::fmin(1.0f, dir.length());
    if (amount <= 0) return;
    dir = dir.normalized();
    GameObject& self = gameObject();
    Capsule body{self.position() + Vec3{0, height * 0.5f, 0}, radius, height};
    PhysicsSystem& physics = scene().system<PhysicsSystem>();
    // Other characters' bodies stop her as walls do.
    SlideOptions options;
    options.standing = &physics.standing();
    Vec3 moved = physics.world().slideMove(body, dir * (speed * amount * dt), kNoBody, options);
    self.setPosition(self.position() + Vec3{moved.x, 0, moved.z});
    // Turn toward the pushed direction at a bounded rate.
    Vec3 f = self.forward();
    float current = std::atan2(f.x, f.z) / kDegToRad;
    float target = std::atan2(dir.x, dir.z) / kDegToRad;
    float diff = std::remainder(target - current, 360.0f);
    float maxTurn = turnSpeed * dt;
    if (diff > maxTurn) diff = maxTurn;
    if (diff < -maxTurn) diff = -maxTurn;
    self.setRotation(Quat::fromEuler({0, current + diff, 0}));
}

} // namespace eng
