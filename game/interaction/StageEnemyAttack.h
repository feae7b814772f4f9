#pragma once
// A small track enemy waiting in a trigger volume: when the insect enters, the enemy turns to
// it and runs to where the insect was at that moment, taking `movingSpeed` seconds. What the
// run does to the insect is up to the enemy's own collectable.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Animator;

namespace InteractSyetem {

class StageEnemyAttack : public Component {
public:
    Ref<GameObject> stageEnemy;
    Ref<::Animator> enemyAnimator;
    float movingSpeed = 1.f;       // the run's duration in seconds
    bool moveEnemy = false;        // not used
    bool canMoveComplete = false;  // not used

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<StageEnemyAttack>& t);

protected:
    // The run has started; the leaping kind also jumps.
    virtual void OnRunStarted() {}

private:
    bool started_ = false;
};

}  // namespace InteractSyetem
