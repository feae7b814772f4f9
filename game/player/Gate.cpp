#include "game/player/Gate.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/player/CharacterController.h"

namespace CharacterController3 {

void Gate::OnEffect(Collider& other, InteractSyetem::IEffectContainer& container) {
    Vibration::VibrateNope();
    triggered = true;
    TriggerEffector::OnEffect(other, container);
    auto* c = other.GetComponentInParent<CharacterController>();
    characterController = Ref<CharacterController>(c);
    if (!c) return;
    if (gateType == kRaise) {
        if (SoundManager* sound = SoundManager::Instance.get())
            sound->PlayOneShot(sound->upGrade, 1.f);
        // The last form has nowhere to go: past it there is no model to show.
        c->currentLevelCount = std::min(c->currentLevelCount + 1, CharacterController::kMaxStage);
    } else if (gateType == kLower && c->currentLevelCount > 1) {
        // Never below the first form: stage 0 has no model, the insect would vanish and run on.
        c->currentLevelCount -= 1;
    }
    if (c->upGradelevelParticle) c->upGradelevelParticle->Play();
    c->currentLevel = c->currentLevelCount;
    c->UpgardeLevelOfCharacter(c->currentLevelCount);
}

void Gate::Describe(TypeBuilder<Gate>& t) {
    t.Base<InteractSyetem::TriggerEffector>()
        .Field("gateType", &Gate::gateType)
        .Field("characterController", &Gate::characterController);
}

}  // namespace CharacterController3
