/*
 * Decides how a creature answers the player entering its sight. OnTriggerEnter looks for the
 * creature above the trigger and the player above the collider, compares their levels and leaves
 * the outcome as flags on the creature's MoveTowardPlayer.
 */
#include "game/interaction/TriggerCheck.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/LevelFeedback.h"
#include "game/interaction/MoveTowardPlayer.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

void TriggerCheck::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto* creature = GetComponentInParent<Collectable>();
    if (!creature) return;
    auto* player = other.GetComponentInParent<CharacterController>();
    if (!player) player = LevelFeedback::Player();
    if (!player) return;
    auto* mover = creature->GetComponent<MoveTowardPlayer>();
    if (mover) {
        // A tie counts as prey: a player at 3 makes a creature of level 3 flee, while one of level
        // 4 gets the chase flag.
        if (player->currentLevelCount >= creature->levelCount) {
            mover->speed = MoveTowardPlayer::kFleeSpeed;
            mover->isOppositeDirection = true;
        } else {
            mover->isTriggerCheck = true;
        }
    }
    if (auto* anim = GetComponent<Animator>()) anim->SetTrigger("Walk");
    if (mover) mover->isReached = false;
}

// A null root gives an empty list, and sights without a sphere are skipped.
std::vector<SphereCollider*> TriggerCheck::SightsBelow(GameObject* root) {
    std::vector<SphereCollider*> out;
    if (!root) return out;
    for (TriggerCheck* sight : root->GetComponentsInChildren<TriggerCheck>(true)) {
        if (auto* sphere = sight->GetComponent<SphereCollider>()) out.push_back(sphere);
    }
    return out;
}

}  // namespace InteractSyetem
