/*
 * Turns a touch into a hit on the insect. The base effector's work runs first, then the controller
 * found above the collider takes the bar loss, while the particle, the hit tween and the player's
 * own feedback are each skipped when their object is absent.
 */
#include "game/interaction/Hurdle.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "game/player/CharacterController.h"
#include "game/player/PlayerJuice.h"

namespace InteractSyetem {

void Hurdle::OnEffect(Collider& other, IEffectContainer& container) {
    triggered = true;
    TriggerEffector::OnEffect(other, container);
    // Any collider of the insect's hierarchy fires it: the controller may sit above it.
    auto* c = other.GetComponentInParent<CharacterController3::CharacterController>();
    // Stored before the null test, so a touch by something without a controller clears the field
    // and ends here, with triggered already set.
    characterController = Ref<CharacterController3::CharacterController>(c);
    if (!c) return;
    if (c->hitOnHigerlevelParticle) c->hitOnHigerlevelParticle->Play();
    c->CurrentPorgression(level, kBarLoss);
    if (c->currentInsect) TweenAnimation::RestartById(c->currentInsect.get(), "Hit");
    if (PlayerJuice* juice = PlayerJuice::Instance.get()) juice->Hit();
}

void Hurdle::Describe(TypeBuilder<Hurdle>& t) {
    t.Base<TriggerEffector>()
        .Field("level", &Hurdle::level)
        .Field("characterController", &Hurdle::characterController);
}

}  // namespace InteractSyetem
