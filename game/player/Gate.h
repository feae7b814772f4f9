#pragma once
// A gate across the track: the insect passing through evolves (type 0) or devolves (type 1) at
// once. It fires once per level load, whichever part of the insect touches it first. The change
// lasts for this run only; the stored form is untouched.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

namespace CharacterController3 {

class CharacterController;

class Gate : public InteractSyetem::TriggerEffector {
public:
    static constexpr int kRaise = 0;
    static constexpr int kLower = 1;

    int gateType = kRaise;
    Ref<CharacterController> characterController;  // the controller that touched it

    static void Describe(TypeBuilder<Gate>& t);

protected:
    void OnEffect(Collider& other, InteractSyetem::IEffectContainer& container) override;
};

}  // namespace CharacterController3
