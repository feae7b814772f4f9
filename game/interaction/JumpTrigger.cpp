/*
 * Starts a jump when the insect bumps into a ramp. The contact marks the ramp as spent, the jump
 * behaviour is started on the controller, the ramp's collider goes off, and then the subscribers
 * of the shared event are told. A timer adds the model's spin 0.4 seconds later.
 */
#include "game/interaction/JumpTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "game/player/CharacterController.h"
#include "game/utils/FunctionTimer.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

Event<>::Token JumpTrigger::Subscribe(std::function<void()> handler) {
    return onJumpTrigger += std::move(handler);
}

void JumpTrigger::Unsubscribe(Event<>::Token token) {
    onJumpTrigger -= token;
}

void JumpTrigger::OnEffect(Collider& other, IEffectContainer& container) {
    triggered = true;  // spent by whatever touched it first
    CollideEffector::OnEffect(other, container);
    if (!other.CompareTag("Player")) return;
    auto* c = other.GetComponentInParent<CharacterController>();
    characterController = Ref<CharacterController>(c);
    if (!c) return;
    c->RunAdditiveBehaviour(kJumpBehaviour);
    if (hurdlCollider) hurdlCollider->SetEnabled(false);
    if (!onJumpTrigger.Empty()) onJumpTrigger.Invoke();
    // The timer outlives this call, so it captures a Ref and looks the player up again when it
    // fires; a player gone by then, or one without children, simply gets no spin.
    Ref<CharacterController> player(c);
    MergeSystem::FunctionTimer::Create(
        [player] {
            CharacterController* p = player.get();
            if (!p || p->transform()->childCount() == 0) return;
            if (auto* spin = p->transform()->GetChild(0)->GetComponent<TweenAnimation>()) {
                spin->Restart("Rotate");
            }
        },
        kRotateDelay);
}

// The event is static and shared by all ramps, so destroying one ramp drops the handlers of every
// subscriber, and those still interested must subscribe again.
void JumpTrigger::OnDestroy() {
    onJumpTrigger.Clear();
}

void JumpTrigger::Describe(TypeBuilder<JumpTrigger>& t) {
    t.Base<CollideEffector>()
        .Field("characterController", &JumpTrigger::characterController)
        .Field("hurdlCollider", &JumpTrigger::hurdlCollider);
}

}  // namespace InteractSyetem
