#include "game/interaction/EffectorBase.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace InteractSyetem {

IEffectContainer* EffectorBase::FindContainer(const Collider& other) {
    GameObject* go = other.gameObject();
    return go ? go->GetComponentInParent<IEffectContainer>() : nullptr;
}

void EffectorBase::Dispatch(Collider& other, bool triggered) {
    // The latch is only read here; the caller passes its current value and nothing in this method
    // sets it.
    if (triggered) return;
    IEffectContainer* container = FindContainer(other);
    if (!container) return;
    OnEffect(other, *container);
}

void EffectorBase::OnEffect(Collider& other, IEffectContainer& container) {
    // Stored before the emit, so an effect that asks for effectPoint gets this contact's value. It
    // is the position of the collider's transform, not the exact point of touch.
    SetEffectPoint(other.transform()->position());
    container.EmitEffect(*this);
}

void EffectorBase::Describe(TypeBuilder<EffectorBase>& t) {
    t.Field("id", &EffectorBase::id);
}

}  // namespace InteractSyetem
