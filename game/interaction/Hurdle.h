#pragma once
// A hurdle on the track: the first touch by any part of the insect takes a quarter of the bar.
// It fires once per level load, however many body segments pass through it.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class Hurdle : public TriggerEffector {
public:
    static constexpr float kBarLoss = -0.25f;

    int level = 0;  // handed to the bar, which ignores it
    Ref<CharacterController3::CharacterController> characterController;  // captured on contact

    static void Describe(TypeBuilder<Hurdle>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;
};

}  // namespace InteractSyetem
