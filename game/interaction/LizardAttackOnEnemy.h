#pragma once
// The lizard scene's camera switch: when the insect enters, it is held on the centre line and
// the camera rig turns to the fight view.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class LizardAttackOnEnemy : public Component {
public:
    Ref<CharacterController3::CharacterController> characterController;  // set on contact

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<LizardAttackOnEnemy>& t);
};

}  // namespace InteractSyetem
