#include "game/race/ChangeSplinePath.h"

#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/ads/AdController.h"
#include "game/race/SidePathLinks.h"

void ChangeSplinePath::Start() {
    if (resetPath) resetPath->SetActive(false);
}

void ChangeSplinePath::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    AdController* ads = AdController::instance;
    if (!ads) return;
    ads->ShowRewarded(WhileAlive(this, &ChangeSplinePath::ChangePath));
}

void ChangeSplinePath::ChangePath() {
    if (LevelManager* manager = SidePathLevelManager()) manager->useRewardedPath = true;
    if (resetPath) resetPath->SetActive(true);
    if (adIcon) adIcon->SetActive(false);
}

void ChangeSplinePath::Describe(TypeBuilder<ChangeSplinePath>& t) {
    t.Field("resetPath", &ChangeSplinePath::resetPath)
        .Field("adIcon", &ChangeSplinePath::adIcon)
        .Method("ChangePath", &ChangeSplinePath::ChangePath);
}
