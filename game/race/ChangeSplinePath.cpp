/*
 * Unlocks an alternative path for a rewarded ad: the player's entry requests the ad, and the
 * reward sets a flag on the level manager and swaps the ad icon for the path object.
 */
#include "game/race/ChangeSplinePath.h"

#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "game/ads/AdController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReferenceManager.h"

void ChangeSplinePath::Start() {
    // Hidden until ChangePath shows it.
    if (resetPath) resetPath->SetActive(false);
}

void ChangeSplinePath::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    AdController* ads = AdController::instance;
    if (!ads) return;
    ads->ShowRewarded(WhileAlive(this, &ChangeSplinePath::ChangePath));
}

void ChangeSplinePath::ChangePath() {
    if (LevelManager* manager = SceneLevelManager()) manager->useRewardedPath = true;
    if (resetPath) resetPath->SetActive(true);
    if (adIcon) adIcon->SetActive(false);
}

// Prefers the manager held by ReferenceManager and searches the scene only when that link is
// empty. The result may still be null, so callers must check it.
LevelManager* ChangeSplinePath::SceneLevelManager() {
    if (ReferenceManager* refs = ReferenceManager::instance.get()) {
        if (LevelManager* m = refs->levelManager.get()) return m;
    }
    return FindObjectOfType<LevelManager>();
}

void ChangeSplinePath::Describe(TypeBuilder<ChangeSplinePath>& t) {
    t.Field("resetPath", &ChangeSplinePath::resetPath)
        .Field("adIcon", &ChangeSplinePath::adIcon)
        .Method("ChangePath", &ChangeSplinePath::ChangePath);
}
