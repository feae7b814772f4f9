/*
 * Keeps an enemy idle until the first "Player" collider enters, then turns it, tweens it to a
 * fixed spot and changes its animation to walking. OnRunStarted is called last, as the hook for
 * derived kinds.
 */
#include "game/interaction/StageEnemyAttack.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace InteractSyetem {

void StageEnemyAttack::Start() {
    if (enemyAnimator) enemyAnimator->SetBool("Idle", true);
}

void StageEnemyAttack::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    GameObject* enemy = stageEnemy.get();
    if (!enemy) return;
    // One run per enemy: the insect's body parts entering after it must not restart it.
    if (started_) return;
    // Set only after the enemy was found, so an entry without one does not use up the run.
    started_ = true;
    Transform* t = enemy->transform();
    const Vector3 to = other.transform()->position();
    Vector3 flat = to - t->position();
    // Height is dropped for facing only, so the enemy does not tilt. From (0,0,0) with the insect
    // at (3,2,4), it looks along (3,0,4) but runs to (3,2,4).
    flat.y = 0.f;
    if (Vector3::Distance(flat, Vector3::zero()) > 1e-4f)
        t->SetRotation(Quaternion::LookRotation(flat));
    // The value is a duration: 2 takes twice as long as 1, and a negative one counts as 0.
    Tweens::DOMove(t, to, std::max(movingSpeed, 0.f));
    if (enemyAnimator) {
        enemyAnimator->SetTrigger("Walk");
        enemyAnimator->SetBool("Idle", false);
    }
    OnRunStarted();
}

void StageEnemyAttack::Describe(TypeBuilder<StageEnemyAttack>& t) {
    t.Field("stageEnemy", &StageEnemyAttack::stageEnemy)
        .Field("enemyAnimator", &StageEnemyAttack::enemyAnimator)
        .Field("movingSpeed", &StageEnemyAttack::movingSpeed)
        .Field("moveEnemy", &StageEnemyAttack::moveEnemy)
        .Field("canMoveComplete", &StageEnemyAttack::canMoveComplete);
}

}  // namespace InteractSyetem
