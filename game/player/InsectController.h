#pragma once
// Walks the insect in the open world from the floating joystick. The insect always runs where it
// faces and turns towards the stick, so it curves rather than strafes; how far the stick is
// pushed does not change its speed. At or below the dead zone it stands dead still.
//
// A kinematic body ignores velocities, so while enabled the mover makes the body dynamic and
// gives back the authored setting when it is disabled.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Joystick;
class Rigidbody;
template <class T>
class TypeBuilder;

namespace CharacterController3 {

class InsectController : public Component {
public:
    // Editor values.
    Ref<Rigidbody> insectRigidbody;
    Ref<Joystick> insectJoystick;
    float insectMoveSpeed = 8.f;  // 0 while an offer panel is open
    float rotationSpeed = 6.f;
    float deadZone = 0.1f;
    // Run-time state.
    bool isMoving = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<InsectController>& t);

private:
    void TakeBody();

    bool tookBody_ = false;
    bool authoredKinematic_ = false;
};

}  // namespace CharacterController3
