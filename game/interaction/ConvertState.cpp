/*
 * Sends the insect's current form to idle when a Player-tagged collider enters. It is a plain
 * component, not an effector, so no container check or latch applies and each such entry fires the
 * trigger again.
 */
#include "game/interaction/ConvertState.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "game/player/CharacterController.h"

void ConvertState::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Debug::Log("CameraChange_000");
    auto* c = other.GetComponentInParent<CharacterController3::CharacterController>();
    characterController = Ref<CharacterController3::CharacterController>(c);
    if (c && c->currentInsectAnimator) c->currentInsectAnimator->SetTrigger("Idle");
}

void ConvertState::Describe(TypeBuilder<ConvertState>& t) {
    t.Field("characterController", &ConvertState::characterController);
}
