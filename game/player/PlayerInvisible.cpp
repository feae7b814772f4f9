/*
 * Offers a rewarded ad when the player enters the trigger, and as its reward switches off the
 * sight colliders found below the character's insect. A timer switches the same colliders on again
 * after kInvisibleSeconds. Without an ad controller, or without a character and insect, nothing
 * happens.
 */
#include "game/player/PlayerInvisible.h"

#include <vector>

#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/ads/AdController.h"
#include "game/interaction/LevelFeedback.h"
#include "game/interaction/TriggerCheck.h"
#include "game/player/CharacterController.h"
#include "game/utils/FunctionTimer.h"

namespace CharacterController3 {

void PlayerInvisible::Start() {
    characterInvisible = Ref<CharacterController>(InteractSyetem::LevelFeedback::Player());
}

void PlayerInvisible::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    AdController* ads = AdController::instance;
    if (!ads) return;
    ads->ShowRewarded(WhileAlive(this, &PlayerInvisible::TriggerInvisibleCharacter));
}

void PlayerInvisible::TriggerInvisibleCharacter() {
    CharacterController* c = characterInvisible.get();
    if (!c || !c->insect) return;
    std::vector<Ref<Collider>> hidden;
    for (SphereCollider* sight : InteractSyetem::TriggerCheck::SightsBelow(c->insect.get())) {
        if (!sight) continue;
        sight->SetEnabled(false);
        hidden.emplace_back(sight);
    }
    // The callback holds its own copy of the list, because the local one is gone when the timer
    // fires. It does not capture this component, so it needs nothing from it to restore the
    // sights.
    MergeSystem::FunctionTimer::Create(
        [hidden] {
            for (const Ref<Collider>& sight : hidden) {
                // A sight may have been destroyed during the wait, so each Ref is checked again.
                if (Collider* live = sight.get()) live->SetEnabled(true);
            }
        },
        kInvisibleSeconds);
}

void PlayerInvisible::Describe(TypeBuilder<PlayerInvisible>& t) {
    t.Field("characterInvisible", &PlayerInvisible::characterInvisible)
        .Method("TriggerInvisibleCharacter", &PlayerInvisible::TriggerInvisibleCharacter);
}

}  // namespace CharacterController3
