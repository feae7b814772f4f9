#pragma once
// The start of a level's end run: the insect is pinned to the path's centre line at speed 15,
// the progression bar goes away and the camera rig turns to its end-of-track view. Running it
// again sets the same values again.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class SwitchController : public TriggerEffector {
public:
    static constexpr float kEndRunSpeed = 15.f;

    Ref<CharacterController3::CharacterController> characterController;  // captured on contact

    static void Describe(TypeBuilder<SwitchController>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;
};

}  // namespace InteractSyetem
