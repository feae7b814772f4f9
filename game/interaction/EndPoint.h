#pragma once
// The start of the end run: the insect is pinned to the path's centre line at speed 15, both
// bars of the run go away and the camera rig turns to its end view.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

class Transform;

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class EndPoint : public TriggerEffector {
public:
    static constexpr float kEndRunSpeed = 15.f;

    Ref<CharacterController3::CharacterController> characterController;  // captured on contact

    static void Describe(TypeBuilder<EndPoint>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;
};

}  // namespace InteractSyetem
