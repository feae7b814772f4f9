/*
 * Reacts to the player's entry by narrowing the first behaviour's clamp range to zero and firing
 * the camera rig's trigger. The two steps are independent, so the camera still turns when there is
 * no behaviour to clamp.
 */
#include "game/interaction/LizardAttackOnEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

void LizardAttackOnEnemy::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Debug::Log("CameraChange");
    auto* c = other.GetComponentInParent<CharacterController>();
    characterController = Ref<CharacterController>(c);
    if (!c) return;
    // The list may be empty or its first slot unset, so both are tested before the limits are
    // written.
    if (!c->behaviours.empty()) {
        if (CharacterController3::CharacterBehaviour* swerve = c->behaviours[0].get()) {
            swerve->clampValueMin = 0.f;
            swerve->clampValueMax = 0.f;
        }
    }
    if (::Animator* rig = c->cameraRigAnimator.get()) rig->SetTrigger("End");
}

void LizardAttackOnEnemy::Describe(TypeBuilder<LizardAttackOnEnemy>& t) {
    t.Field("characterController", &LizardAttackOnEnemy::characterController);
}

}  // namespace InteractSyetem
