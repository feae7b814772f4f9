#pragma once
// Shoots a projectile at the boss on every tap while it has control (behaviour 1).

#include "engine/scene/Prefab.h"
#include "game/player/CharacterBehaviour.h"

namespace CharacterController3 {

class FightBehaviour : public CharacterBehaviour {
public:
    static constexpr float kShotJumpPower = 4.f;
    static constexpr float kShotSeconds = 1.f;

    Prefab prefeb;  // the projectile

    void DoUpdate() override;
    void DoFixedUpdate() override {}
    void Shoot();

    static void Describe(TypeBuilder<FightBehaviour>& t);
};

}  // namespace CharacterController3
