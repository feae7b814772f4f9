#pragma once
// The speed booster: for a rewarded ad, the insect runs 5 faster for kBoostSeconds and the
// level's hurdles let it through meanwhile. Boosts taken in a row add up and each wears off on
// its own timer. Only the in-memory track speed changes; the stored speed stays.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/player/HurdleObjects.h"

class ParticleSystem;

namespace CharacterController3 {

class CharacterController;

class PlayerSpeedBooster : public Component {
public:
    static constexpr float kSpeedGain = 5.f;
    static constexpr float kBoostSeconds = 2.f;
    static constexpr float kEffectSeconds = 2.1f;

    Ref<CharacterController> upgradeCharacterSpeed;  // found when the booster starts
    HurdleObjects hurdleObjects;
    Ref<ParticleSystem> particle;  // the boost effect's copy

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // The reward.
    void TriggerUpgradeCharacterSpeed();

    static void Describe(TypeBuilder<PlayerSpeedBooster>& t);

private:
    // The track speed with the boost applied (+kSpeedGain) or taken off (-kSpeedGain).
    void ChangeSpeed(float by);
};

}  // namespace CharacterController3
