/*
 * Moves and turns the owner from an on-screen joystick. DoUpdate samples the stick each frame, and
 * DoFixedUpdate uses that sample to set the body's velocity, then the heading, then the animator.
 * Init must run first, as it creates the joystick; until then the stick reads as centred.
 */
#include "game/player/FreeMovementBehaviour.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "game/player/AnimatorIDs.h"
#include "game/player/GameDevBehaviour.h"

namespace CharacterController3 {

void FreeMovementBehaviour::Init() {
    CharacterBehaviour::Init();
    joyStickInput = std::make_unique<JoyStickInput>(kJoystickRadius, false, true);
}

void FreeMovementBehaviour::DoUpdate() {
    if (joyStickInput) joyStickInput->Calculate();
}

void FreeMovementBehaviour::DoFixedUpdate() {
    ZareVizEvado::GameDevBehaviour* o = owner();
    if (!o) return;
    if (CanControl()) {
        Movement();
        Rotation();
    } else {
        currentVelocity = Vector3::zero();
    }
    if (::Animator* a = o->Animator()) {
        a->SetFloat(AnimatorIDs::Value, currentVelocity.sqrMagnitude() > 0.f ? 1.f : 0.f);
        a->speed = animatorSpeedFactor;
    }
}

void FreeMovementBehaviour::Movement() {
    // Used without a null check because DoFixedUpdate has already returned when there is no owner.
    ZareVizEvado::GameDevBehaviour* o = owner();
    Vector2 dir = joyStickInput ? joyStickInput->JoystickDirection() : Vector2{0.f, 0.f};
    Vector3 planned =
        dir.magnitude() > 0.f ? o->transform()->forward() * forwardSpeed : Vector3::zero();
    ::Rigidbody* body = o->Rigidbody();
    float vertical = body ? body->velocity().y : 0.f;
    // Facing (0.6, 0, 0.8) at speed 5 while falling at 2 gives (3, -2, 4).
    currentVelocity = Vector3{planned.x, vertical, planned.z};
    if (body) body->SetVelocity(currentVelocity);
}

void FreeMovementBehaviour::Rotation() {
    ZareVizEvado::GameDevBehaviour* o = owner();
    Vector2 dir = joyStickInput ? joyStickInput->JoystickDirection() : Vector2{0.f, 0.f};
    // A centred stick keeps the last heading; atan2(0, 0) is 0 and would swing the owner round to
    // world forward.
    if (!(dir.magnitude() > 0.f)) return;
    // With x passed first the angle is measured from stick-up: (0, 1) gives 0 degrees and (1, 0)
    // gives 90.
    float angle = std::atan2(dir.x, dir.y) * Mathf::Rad2Deg;
    currentRotation = angle;
    Transform* t = o->transform();
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::AngleAxis(angle, Vector3::up()),
                                     rotationSpeed * Time::deltaTime));
}

void FreeMovementBehaviour::Describe(TypeBuilder<FreeMovementBehaviour>& t) {
    t.Base<CharacterBehaviour>()
        .Field("forwardSpeed", &FreeMovementBehaviour::forwardSpeed)
        .Field("rotationSpeed", &FreeMovementBehaviour::rotationSpeed)
        .Field("animatorSpeedFactor", &FreeMovementBehaviour::animatorSpeedFactor);
}

}  // namespace CharacterController3
