#pragma once
// The open world's evolution offer for a rewarded ad. Walking in opens the panel and, half a
// second later, freezes the insect; the panel's buttons are the controller's RewardedYesClick
// and RewardedNoClick.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {

class CharacterController;

class UpgradeCharOpenWorld : public Component {
public:
    static constexpr float kFreezeDelay = 0.5f;
    static constexpr float kReleasedSpeed = 8.f;

    Ref<CharacterController> upgradeCharacterOpenWorld;  // found when started
    Ref<GameObject> rewardRange;
    Ref<GameObject> upgradeCharPanel;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // The reward.
    void UpgradeCharacterOpenWorld();
    // Closes the offer without a reward: panel and range marker hidden.
    void HideOffer();

    static void Describe(TypeBuilder<UpgradeCharOpenWorld>& t);
};

}  // namespace CharacterController3
