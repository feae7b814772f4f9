#pragma once
// Where the insect stops at the end of a track: its overhead canvas and bar go, its body leaves
// physics, the follower halts and the form idles. The level's state is not changed here.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

class Transform;

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class CompleteTrigger : public TriggerEffector {
public:
    static inline Ref<CompleteTrigger> Instance;

    Ref<CharacterController3::CharacterController> characterController;  // captured on contact

    Ref<Transform> target;  // not used

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<CompleteTrigger>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;
};

}  // namespace InteractSyetem
