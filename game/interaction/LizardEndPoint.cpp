/*
 * Pins the first behaviour's clamp range to zero when the player enters, without touching the
 * camera.
 */
#include "game/interaction/LizardEndPoint.h"

#include "engine/physics/Collider.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"

void LizardEndPoint::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto* c = other.GetComponentInParent<CharacterController3::CharacterController>();
    characterController = Ref<CharacterController3::CharacterController>(c);
    // The order matters: the controller is tested before its list, and the list before its first
    // slot is read.
    if (!c || c->behaviours.empty() || !c->behaviours[0]) return;
    c->behaviours[0]->clampValueMin = 0.f;
    c->behaviours[0]->clampValueMax = 0.f;
}

void LizardEndPoint::Describe(TypeBuilder<LizardEndPoint>& t) {
    t.Field("characterController", &LizardEndPoint::characterController);
}
