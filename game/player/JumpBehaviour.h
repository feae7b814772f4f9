#pragma once
// Lifts the animated model along a height curve for jumpDelay seconds when a jump request is
// taken (behaviour 2, switched on by the jump trigger).

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/JumpInput.h"

namespace CharacterController3 {

class JumpBehaviour : public CharacterBehaviour {
public:
    AnimationCurve animationCurve;  // height over normalised time
    float jumpPower = 2.f;
    float jumpDelay = 0.8f;  // jump duration, seconds

    JumpInput jumpInput;
    Vector3 currentPosition{0.f, 0.f, 0.f};
    float intercept = 0.f;  // elapsed jump time
    bool isPerformingJump = false;

    void Init() override;
    void DoUpdate() override;
    void DoFixedUpdate() override;
    // The "Jump" bool of the model's animation controller; nothing calls it.
    void SetJumpAnimation(bool value);

    static void Describe(TypeBuilder<JumpBehaviour>& t);

private:
    bool subscribed_ = false;
};

}  // namespace CharacterController3
