#pragma once
// The fatal hurdle: the first touch by the insect fails the level and plays the death (a shake,
// a half turn, a shrink, then a splash). Every touch freezes the insect's body.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"
#include "game/interaction/TriggerEffector.h"

namespace CharacterController3 {
class CharacterController;
}

namespace Moltara {

class Hurdle : public InteractSyetem::TriggerEffector {
public:
    Ref<CharacterController3::CharacterController> characterController;  // captured on contact
    bool isDestroy = false;  // the death sequence has started

    static void Describe(TypeBuilder<Hurdle>& t);

protected:
    void OnEffect(Collider& other, InteractSyetem::IEffectContainer& container) override;

private:
    void PlayDeath(CharacterController3::CharacterController& c);
};

}  // namespace Moltara
