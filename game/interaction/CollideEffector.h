#pragma once
// An effector that reacts when a collider starts touching its solid collider; the same latch
// as TriggerEffector.

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Registry.h"
#include "game/interaction/EffectorBase.h"

namespace InteractSyetem {

class CollideEffector : public EffectorBase {
public:
    bool triggered = false;

    void OnCollisionEnter(Collision& collision) override {
        if (Collider* other = collision.collider.get()) Dispatch(*other, triggered);
    }

    static void Describe(TypeBuilder<CollideEffector>& t) {
        t.Base<EffectorBase>().Field("triggered", &CollideEffector::triggered);
    }
};

}  // namespace InteractSyetem
