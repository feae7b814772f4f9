#pragma once
// Keeps a creature hidden until the player's insect walks into this trigger volume.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {

class OnOpenWorldCharacter : public Component {
public:
    Ref<GameObject> character_G;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<OnOpenWorldCharacter>& t);
};

}  // namespace CharacterController3
