#pragma once
// Shows the player's insect when the open-world scene starts.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class OpenWorld : public Component {
public:
    Ref<CharacterController3::CharacterController> characterController;  // set in the level

    void Start() override;

    static void Describe(TypeBuilder<OpenWorld>& t);
};

}  // namespace InteractSyetem
