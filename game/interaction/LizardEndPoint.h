#pragma once
// The lizard scene's end run: the insect holds the centre line from here on.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {
class CharacterController;
}

class LizardEndPoint : public Component {
public:
    Ref<CharacterController3::CharacterController> characterController;  // captured on contact

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<LizardEndPoint>& t);
};
