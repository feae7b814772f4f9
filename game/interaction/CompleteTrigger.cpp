/*
 * Takes the player out of the run once a contact gets past the effector base's container check.
 * OnEffect finds the controller above the touching collider and switches its parts off, each
 * behind its own null check, so a missing part does not stop the rest. Awake and OnDestroy keep
 * the shared Instance in step with the live trigger.
 */
#include "game/interaction/CompleteTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"
#include "engine/spline/SplineFollower.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

void CompleteTrigger::Awake() {
    Instance = Ref<CompleteTrigger>(this);
}

void CompleteTrigger::OnDestroy() {
    // Clears only its own registration: if another trigger has since taken Instance in its Awake,
    // that one stays.
    if (Instance.get() == this) Instance = {};
}

void CompleteTrigger::OnEffect(Collider& other, IEffectContainer& container) {
    TriggerEffector::OnEffect(other, container);
    if (!other.CompareTag("Player")) return;
    auto* c = other.GetComponentInParent<CharacterController>();
    characterController = Ref<CharacterController>(c);
    if (!c) return;
    if (c->canvasPlayer) c->canvasPlayer->SetActive(false);
    // The controller's stored body comes first; the component lookup serves only when that field
    // is empty.
    Rigidbody* body = c->m_Rigidbody ? c->m_Rigidbody.get() : c->GetComponent<Rigidbody>();
    if (body) Destroy(body);
    if (SplineFollower* f = c->pathFollower.get()) f->SetSpeed(0.f);
    if (c->progressionbar) c->progressionbar->SetActive(false);
    if (!c->behaviours.empty() && c->behaviours[0]) c->behaviours[0]->SetCanControl(false);
    if (c->currentInsectAnimator) c->currentInsectAnimator->SetTrigger("Idle");
}

void CompleteTrigger::Describe(TypeBuilder<CompleteTrigger>& t) {
    t.Base<TriggerEffector>()
        .Field("characterController", &CompleteTrigger::characterController)
        .Field("target", &CompleteTrigger::target);
}

}  // namespace InteractSyetem
