#pragma once
// Where the camera changes near a track's end: the insect's form goes idle.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {
class CharacterController;
}

class ConvertState : public Component {
public:
    Ref<CharacterController3::CharacterController> characterController;  // captured on contact

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<ConvertState>& t);
};
