#pragma once
// The open world's offer of a larger detection ring for a rewarded ad. Walking in opens the
// panel and, half a second later, freezes the insect until an answer.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {

class CharacterController;

class UpgradeCharDetectArea : public Component {
public:
    static constexpr float kFreezeDelay = 0.5f;
    static constexpr float kRingGrowth = 0.05f;
    static constexpr float kReleasedSpeed = 8.f;

    Ref<CharacterController> characterController;  // found when started
    Ref<GameObject> upgradeCharDetectAreaPanel;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void OnClickYesUpgradeCharacterAreaButton();
    void OnClickNoUpgradeCharacterAreaButton();
    // The reward.
    void UpgradePlayerDetectionArea();

    static void Describe(TypeBuilder<UpgradeCharDetectArea>& t);
};

}  // namespace CharacterController3
