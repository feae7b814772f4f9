#pragma once
// Invisibility for a rewarded ad: the open world's hunters cannot see the insect for
// kInvisibleSeconds.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {

class CharacterController;

class PlayerInvisible : public Component {
public:
    static constexpr float kInvisibleSeconds = 10.f;

    Ref<CharacterController> characterInvisible;  // found when the offer starts

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // The reward.
    void TriggerInvisibleCharacter();

    static void Describe(TypeBuilder<PlayerInvisible>& t);
};

}  // namespace CharacterController3
