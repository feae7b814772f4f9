/*
 * Hands out a queued jump request once, then holds the next one back until the delay has run out.
 */
#include "game/player/JumpInput.h"

#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace CharacterController3 {

bool JumpInput::CanJmp() {
    if (isPerformingJump) {
        currentTime -= Time::deltaTime;
        if (currentTime < 0.f) isPerformingJump = false;
        // The call that ends the lock-out still answers false, so a waiting request is taken on
        // the following call at the earliest.
        return false;
    }
    if (DoJump) {
        isPerformingJump = true;
        DoJump = false;
        currentTime = jumpInputDelay;
        return true;
    }
    return false;
}

void JumpInput::Describe(TypeBuilder<JumpInput>& t) {
    t.Field("isPerformingJump", &JumpInput::isPerformingJump)
        .Field("DoJump", &JumpInput::DoJump)
        .Field("jumpInputDelay", &JumpInput::jumpInputDelay)
        .Field("currentTime", &JumpInput::currentTime);
}

}  // namespace CharacterController3
