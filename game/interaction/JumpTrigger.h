#pragma once
// A jump ramp: the first collider with an effect container to bump into it spends it; when that
// was the insect, the jump behaviour gets control beside the swerve and a jump is requested.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/CollideEffector.h"

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class JumpTrigger : public CollideEffector {
public:
    static constexpr int kJumpBehaviour = 2;
    static constexpr float kRotateDelay = 0.4f;

    // Raised on every jump start; emptied whenever a jump trigger is destroyed (scene reloads).
    static inline Event<> onJumpTrigger;

    Ref<CharacterController3::CharacterController> characterController;  // captured on contact
    Ref<Collider> hurdlCollider;  // switched off when the jump starts

    static Event<>::Token Subscribe(std::function<void()> handler);
    static void Unsubscribe(Event<>::Token token);

    void OnDestroy() override;

    static void Describe(TypeBuilder<JumpTrigger>& t);

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override;
};

}  // namespace InteractSyetem
