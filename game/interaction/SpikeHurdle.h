#pragma once
// A row of spikes: like a hurdle, with a haptic buzz, and it switches its own collider off once
// it has hurt the insect.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class SpikeHurdle : public TriggerEffector {
public:
    static constexpr float kBarLoss = -0.25f;

    int level = 0;       // handed to the bar, which ignores it
    int levelCount = 0;  // not used
    Ref<CharacterController3::CharacterController> characterController;  // captured on contact

    void GroundAction();

    static void Describe(TypeBuilder<SpikeHurdle>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;
};

}  // namespace InteractSyetem
