#pragma once
// An effector that reacts when a collider enters its trigger volume. Once `triggered` is set
// (subclasses that fire only once set it first thing in OnEffect) every later entry is ignored
// until the level reloads.

#include "engine/scene/Registry.h"
#include "game/interaction/EffectorBase.h"

namespace InteractSyetem {

class TriggerEffector : public EffectorBase {
public:
    bool triggered = false;

    void OnTriggerEnter(Collider& other) override { Dispatch(other, triggered); }

    static void Describe(TypeBuilder<TriggerEffector>& t) {
        t.Base<EffectorBase>().Field("triggered", &TriggerEffector::triggered);
    }
};

}  // namespace InteractSyetem
