/*
 * Hurts the insect on contact: a buzz and the base effect come first, then GroundAction passes a
 * loss of 0.25 to the progress bar and restarts the "Hit" animation on the current form.
 */
#include "game/interaction/SpikeHurdle.h"

#include "engine/physics/Collider.h"
#include "engine/tween/TweenAnimation.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

void SpikeHurdle::OnEffect(Collider& other, IEffectContainer& container) {
    LevelFeedback::VibrateNope();
    triggered = true;
    TriggerEffector::OnEffect(other, container);
    auto* c = other.GetComponentInParent<CharacterController3::CharacterController>();
    // Must be stored before GroundAction, which takes no argument and reads the controller from
    // this field.
    characterController = Ref<CharacterController3::CharacterController>(c);
    GroundAction();
    // The insect can have several colliders; with this one left on, a second contact could take
    // another 0.25.
    if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
}

void SpikeHurdle::GroundAction() {
    CharacterController3::CharacterController* c = characterController.get();
    if (!c) return;
    c->CurrentPorgression(level, kBarLoss);
    if (c->currentInsect) TweenAnimation::RestartById(c->currentInsect.get(), "Hit");
}

void SpikeHurdle::Describe(TypeBuilder<SpikeHurdle>& t) {
    t.Base<TriggerEffector>()
        .Field("level", &SpikeHurdle::level)
        .Field("levelCount", &SpikeHurdle::levelCount)
        .Field("characterController", &SpikeHurdle::characterController)
        .Method("GroundAction", &SpikeHurdle::GroundAction);
}

}  // namespace InteractSyetem
