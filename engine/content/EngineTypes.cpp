#include "engine/content/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/Type.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Effects.h"
#include "engine/media/PathMover.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/HeldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/Viewport.h"

namespace eng {

void registerEngineTypes() {
    auto& r = TypeRegistry::instance();
    if (r.find("Image")) return;
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<HeldButton>("HeldButton");
    r.add<Joystick>("Joystick");
    r.add<Carousel>("Carousel");
    r.add<Viewport>("Viewport");
    r.add<AudioSource>("AudioSource");
    r.add<Camera>("Camera");
    r.add<ParticleEffect>("ParticleEffect");
    r.add<TrailEffect>("TrailEffect");
    r.add<AutoDestroy>("AutoDestroy");
    r.add<PathMover>("PathMover");
    r.add<SphereCollider>("SphereCollider");
    r.add<BoxCollider>("BoxCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<CharacterMotor>("CharacterMotor");
    r.add<Animator>("Animator");
    r.add<Flowchart>("Flowchart");
    r.add<Ground>("Ground");
    r.add<NavObstacle>("NavObstacle");
    r.add<NavAgent>("NavAgent");
}

} // namespace eng
