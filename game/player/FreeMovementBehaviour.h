#pragma once
// Walks the owner where the joystick points: full speed forward whenever the stick is off
// centre, turning towards the stick's heading; gravity keeps its vertical velocity.

#include <memory>

#include "engine/math/Vector3.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/JoyStickInput.h"

namespace CharacterController3 {

class FreeMovementBehaviour : public CharacterBehaviour {
public:
    static constexpr float kJoystickRadius = 120.f;

    float forwardSpeed = 5.f;
    float rotationSpeed = 10.f;
    float animatorSpeedFactor = 1.f;

    std::unique_ptr<JoyStickInput> joyStickInput;
    float currentRotation = 0.f;  // degrees
    Vector3 currentVelocity{0.f, 0.f, 0.f};

    void Init() override;
    void DoUpdate() override;
    void DoFixedUpdate() override;

    static void Describe(TypeBuilder<FreeMovementBehaviour>& t);

private:
    void Movement();
    void Rotation();
};

}  // namespace CharacterController3
