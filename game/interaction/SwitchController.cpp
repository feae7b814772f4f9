/*
 * Applies the end-run settings to the player's controller when it enters a trigger volume.
 * OnEffect lets the base class react first, filters by tag, keeps the controller it found and then
 * adjusts its behaviour, follower, bar and camera rig, skipping whichever is not assigned.
 */
#include "game/interaction/SwitchController.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/spline/SplineFollower.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

void SwitchController::OnEffect(Collider& other, IEffectContainer& container) {
    TriggerEffector::OnEffect(other, container);
    if (!other.CompareTag("Player")) return;
    auto* controller = other.GetComponent<CharacterController3::CharacterController>();
    characterController = Ref<CharacterController3::CharacterController>(controller);
    if (!controller) return;  // a "Player" collider away from the controller: nothing to pin

    // Equal limits of 0 leave no sideways range. Only behaviour 0 is narrowed, and a later
    // StartOnNormalPathClampBehaviours widens it to -2.5..1.8 again.
    if (!controller->behaviours.empty()) {
        if (CharacterController3::CharacterBehaviour* swerve = controller->behaviours[0].get()) {
            swerve->clampValueMin = 0.f;
            swerve->clampValueMax = 0.f;
        }
    }
    if (SplineFollower* follower = controller->pathFollower.get()) follower->SetSpeed(kEndRunSpeed);
    if (GameObject* bar = controller->progressionbar.get()) bar->SetActive(false);
    if (Animator* rig = controller->cameraRigAnimator.get()) rig->SetTrigger("End");
}

void SwitchController::Describe(TypeBuilder<SwitchController>& t) {
    t.Base<TriggerEffector>().Field("characterController", &SwitchController::characterController);
}

}  // namespace InteractSyetem
