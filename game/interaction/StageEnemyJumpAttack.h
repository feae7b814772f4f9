#pragma once
// A small track enemy that runs at the insect like StageEnemyAttack and leaps half a second
// into the run.

#include "engine/scene/Registry.h"
#include "game/interaction/StageEnemyAttack.h"

namespace InteractSyetem {

class StageEnemyJumpAttack : public StageEnemyAttack {
public:
    static constexpr float kJumpDelay = 0.5f;

    void OnJump();

    static void Describe(TypeBuilder<StageEnemyJumpAttack>& t);

protected:
    void OnRunStarted() override { OnJump(); }
};

}  // namespace InteractSyetem
