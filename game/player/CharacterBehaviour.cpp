#include "game/player/CharacterBehaviour.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "game/player/GameDevBehaviour.h"

namespace CharacterController3 {

void CharacterBehaviour::Init(ZareVizEvado::GameDevBehaviour* owner) {
    behaviour = owner;
    if (owner) {
        // Tied to this behaviour's lifetime, so a behaviour removed from the scene stops being
        // called even though nothing unbinds it.
        owner->OnInit.AddBound(this, [this] { Init(); });
        owner->OnFixedUpdate.AddBound(this, [this] { DoFixedUpdate(); });
        owner->OnUpdate.AddBound(this, [this] { DoUpdate(); });
    }
    clampValueMax = kDefaultClampMax;
    clampValueMin = kDefaultClampMin;
}

void CharacterBehaviour::Init() {
    SetCanControl(false);
}

ZareVizEvado::GameDevBehaviour* CharacterBehaviour::owner() const {
    return behaviour.get();
}

void CharacterBehaviour::Describe(TypeBuilder<CharacterBehaviour>& t) {
    t.Field("clampValueMax", &CharacterBehaviour::clampValueMax)
        .Field("clampValueMin", &CharacterBehaviour::clampValueMin)
        .Field("targetBoss", &CharacterBehaviour::targetBoss);
}

}  // namespace CharacterController3
