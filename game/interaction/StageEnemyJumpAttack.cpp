/*
 * Adds a leap to the base run: the OnRunStarted hook calls OnJump, which fires the "Jump" trigger
 * after a delay.
 */
#include "game/interaction/StageEnemyJumpAttack.h"

#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace InteractSyetem {

void StageEnemyJumpAttack::OnJump() {
    // Copied into the callback and tested again there, as the animator may be gone when the delay
    // ends.
    Ref<::Animator> anim = enemyAnimator;
    Tweens::DelayedCall(kJumpDelay, [anim] {
        if (::Animator* a = anim.get()) a->SetTrigger("Jump");
    }).SetLink(this);
}

void StageEnemyJumpAttack::Describe(TypeBuilder<StageEnemyJumpAttack>& t) {
    t.Base<StageEnemyAttack>().Method("OnJump", &StageEnemyJumpAttack::OnJump);
}

}  // namespace InteractSyetem
