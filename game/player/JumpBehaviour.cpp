/*
 * Plays a jump by moving the model's height, not by physics forces. The trigger event files a
 * request in jumpInput, DoUpdate takes it and starts the jump, and DoFixedUpdate advances the time
 * and sets the height until jumpDelay is reached.
 */
#include "game/player/JumpBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/interaction/JumpTrigger.h"
#include "game/player/AnimatorIDs.h"
#include "game/player/GameDevBehaviour.h"

namespace CharacterController3 {

void JumpBehaviour::Init() {
    CharacterBehaviour::Init();
    jumpInput = JumpInput{};
    // The lock-out lasts as long as the jump, so a request made in mid-air waits for the landing.
    jumpInput.jumpInputDelay = jumpDelay;
    isPerformingJump = false;
    // Init() runs again on a restart of the owner; one subscription is enough.
    if (!subscribed_) {
        InteractSyetem::JumpTrigger::onJumpTrigger.AddBound(this, [this] { jumpInput.DoIJum(); });
        subscribed_ = true;
    }
}

void JumpBehaviour::DoUpdate() {
    // CanControl is tested first, so without control CanJmp is not called: the lock-out stands
    // still and a request stays pending.
    if (!CanControl() || !jumpInput.CanJmp()) return;
    intercept = 0.f;
    isPerformingJump = true;
}

void JumpBehaviour::DoFixedUpdate() {
    ZareVizEvado::GameDevBehaviour* o = owner();
    if (!CanControl() || !isPerformingJump || !o) return;
    ::Animator* anim = o->Animator();
    Transform* model = anim ? anim->transform() : o->transform();
    currentPosition = model->position();
    intercept = Mathf::MoveTowards(intercept, jumpDelay, Time::fixedDeltaTime);
    // At jumpDelay 0.8, an elapsed 0.4 gives t = 0.5. A delay of 0 avoids the division, takes the
    // curve's end and finishes in this same step.
    float t = jumpDelay > 0.f ? intercept / jumpDelay : 1.f;
    float height = jumpPower * animationCurve.Evaluate(t);
    // The height replaces the model's world y instead of adding to it, so the curve's last value
    // decides where the model is left.
    model->SetPosition({currentPosition.x, height, currentPosition.z});
    if (intercept >= jumpDelay) isPerformingJump = false;
}

void JumpBehaviour::SetJumpAnimation(bool value) {
    ZareVizEvado::GameDevBehaviour* o = owner();
    if (::Animator* a = o ? o->Animator() : nullptr) a->SetBool(AnimatorIDs::Jump, value);
}

void JumpBehaviour::Describe(TypeBuilder<JumpBehaviour>& t) {
    t.Base<CharacterBehaviour>()
        .Field("animationCurve", &JumpBehaviour::animationCurve)
        .Field("jumpPower", &JumpBehaviour::jumpPower)
        .Field("jumpDelay", &JumpBehaviour::jumpDelay);
}

}  // namespace CharacterController3
