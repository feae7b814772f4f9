#pragma once
// Hides the insect's overhead canvas where the camera changes near the end of a track.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

class Transform;

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class RigedBodyDestroy : public TriggerEffector {
public:
    Ref<CharacterController3::CharacterController> characterController;  // captured on contact

    Ref<Transform> target;  // not used

    static void Describe(TypeBuilder<RigedBodyDestroy>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;
};

}  // namespace InteractSyetem
