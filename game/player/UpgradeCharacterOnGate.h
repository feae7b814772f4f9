#pragma once
// The cage gate: an evolution offered for a rewarded ad. Each time the insect walks in, the ad
// is offered again; the form rises only when the reward was earned. Without an ad controller
// the cage does nothing.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

class GameObject;

namespace CharacterController3 {

class CharacterController;

class UpgradeCharacterOnGate : public InteractSyetem::TriggerEffector {
public:
    Ref<CharacterController> upgradeCharacterOnGate;  // found when the cage starts
    Ref<GameObject> gate_Panel;                       // the cage's offer panel

    void Start() override;
    // Tests the tag itself: the effector dispatch (and its latch) is not used.
    void OnTriggerEnter(Collider& other) override;

    // The reward.
    void TriggerUpgradeCharacterOnGate();

    static void Describe(TypeBuilder<UpgradeCharacterOnGate>& t);
};

}  // namespace CharacterController3
