/*
 * Switches off the player's canvasPlayer object when a "Player" collider arrives, after the base
 * effect has run. The controller is looked up from the collider's parents and stored, even when
 * null; without a controller or canvas nothing is hidden. Nothing here shows the canvas again.
 */
#include "game/interaction/RigedBodyDestroy.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

void RigedBodyDestroy::OnEffect(Collider& other, IEffectContainer& container) {
    TriggerEffector::OnEffect(other, container);
    if (!other.CompareTag("Player")) return;
    Debug::Log("CameraChange_111");
    auto* c = other.GetComponentInParent<CharacterController>();
    characterController = Ref<CharacterController>(c);
    if (c && c->canvasPlayer) c->canvasPlayer->SetActive(false);
}

void RigedBodyDestroy::Describe(TypeBuilder<RigedBodyDestroy>& t) {
    t.Base<TriggerEffector>()
        .Field("characterController", &RigedBodyDestroy::characterController)
        .Field("target", &RigedBodyDestroy::target);
}

}  // namespace InteractSyetem
