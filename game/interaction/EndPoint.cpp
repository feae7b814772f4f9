/*
 * Switches the run into its final stretch when the player's collider arrives. The base reaction
 * comes first, then the controller found above the collider is changed part by part: steering
 * range, path speed, bars and camera. Unlike a full stop, the first behaviour is not told to give
 * up control here.
 */
#include "game/interaction/EndPoint.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/spline/SplineFollower.h"
#include "game/flow/Progress_Bar.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

void EndPoint::OnEffect(Collider& other, IEffectContainer& container) {
    TriggerEffector::OnEffect(other, container);
    if (!other.CompareTag("Player")) return;
    auto* c = other.GetComponentInParent<CharacterController>();
    characterController = Ref<CharacterController>(c);
    if (!c) return;
    if (!c->behaviours.empty() && c->behaviours[0]) {
        // With both limits at 0 the allowed range has no width, so any value clamped to it becomes
        // 0.
        c->behaviours[0]->clampValueMin = 0.f;
        c->behaviours[0]->clampValueMax = 0.f;
    }
    if (SplineFollower* f = c->pathFollower.get()) f->SetSpeed(kEndRunSpeed);
    if (c->progressionbar) c->progressionbar->SetActive(false);
    if (c->levelFiller) c->levelFiller->SetActive(false);
    if (Progress_Bar* bar = Progress_Bar::Instance.get()) bar->EndReached();
    if (c->cameraRigAnimator) c->cameraRigAnimator->SetTrigger("End");
}

void EndPoint::Describe(TypeBuilder<EndPoint>& t) {
    t.Base<TriggerEffector>().Field("characterController", &EndPoint::characterController);
}

}  // namespace InteractSyetem
