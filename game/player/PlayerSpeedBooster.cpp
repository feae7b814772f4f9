#include "game/player/PlayerSpeedBooster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/UIManager.h"
#include "game/flow/Vibration.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"
#include "game/utils/FunctionTimer.h"

namespace CharacterController3 {

void HurdleObjects::Describe(TypeBuilder<HurdleObjects>& t) {
    t.Field("levelhurdelObjects", &HurdleObjects::levelhurdelObjects);
}

void PlayerSpeedBooster::Start() {
    upgradeCharacterSpeed = Ref<CharacterController>(InteractSyetem::LevelFeedback::Player());
}

void PlayerSpeedBooster::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    AdController* ads = AdController::instance;
    if (!ads) return;
    ads->ShowRewarded(WhileAlive(this, &PlayerSpeedBooster::TriggerUpgradeCharacterSpeed));
}

void PlayerSpeedBooster::TriggerUpgradeCharacterSpeed() {
    if (FirebaseConnection* analytics = FirebaseConnection::instance.get()) {
        analytics->Check_RewardedAdsOn_InsectScene_Booster();
    }
    if (UIManager* ui = UIManager::instance.get()) {
        if (ui->boosterTutorialPanel) ui->boosterTutorialPanel->SetActive(false);
    }
    Vibration::VibrateNope();

    // Only the colliders this boost switched off come back: a spike that disarmed itself
    // stays disarmed.
    std::vector<Ref<Collider>> passable;
    for (const Ref<GameObject>& hurdle : hurdleObjects.levelhurdelObjects) {
        if (!hurdle) continue;
        Collider* collider = hurdle->GetComponentInChildren<Collider>(true);
        if (collider && collider->enabled()) {
            collider->SetEnabled(false);
            passable.emplace_back(collider);
        }
    }
    ChangeSpeed(kSpeedGain);

    CharacterController* c = upgradeCharacterSpeed.get();
    if (c && c->playerBoostpar && c->playerBoostpar_SpawnPoint) {
        GameObject* copy =
            Instantiate(c->playerBoostpar->gameObject(), c->playerBoostpar_SpawnPoint.get());
        if (copy) {
            particle = Ref<ParticleSystem>(copy->GetComponent<ParticleSystem>());
            Destroy(copy, kEffectSeconds);
        }
    }

    Ref<PlayerSpeedBooster> self(this);
    MergeSystem::FunctionTimer::Create(
        [self, passable] {
            for (const Ref<Collider>& collider : passable) {
                if (Collider* live = collider.get()) live->SetEnabled(true);
            }
            if (PlayerSpeedBooster* booster = self.get()) booster->ChangeSpeed(-kSpeedGain);
        },
        kBoostSeconds);
}

void PlayerSpeedBooster::ChangeSpeed(float by) {
    UpgardeManager* upgrades = UpgardeManager::instace.get();
    if (!upgrades) return;
    const float before = upgrades->speed;
    // Something else may have zeroed the track speed meanwhile (a lesson, the stop at the
    // end); the boost never drives it below a standstill.
    upgrades->speed = std::max(0.f, upgrades->speed + by);
    CharacterController* c = upgradeCharacterSpeed.get();
    SplineFollower* follower = c ? c->pathFollower.get() : nullptr;
    if (!follower) return;
    // When the boost wears off, the follower is slowed only if it still runs at the boosted
    // speed: the end run, the stop at the end and the fights set their own speeds, and a
    // boost ending later must not set the insect going again.
    constexpr float kSameSpeed = 1e-3f;
    if (by < 0.f && std::fabs(follower->speed() - before) > kSameSpeed) return;
    follower->SetSpeed(upgrades->speed);
}

void PlayerSpeedBooster::Describe(TypeBuilder<PlayerSpeedBooster>& t) {
    t.Field("upgradeCharacterSpeed", &PlayerSpeedBooster::upgradeCharacterSpeed)
        .Field("hurdleObjects", &PlayerSpeedBooster::hurdleObjects)
        .Field("particle", &PlayerSpeedBooster::particle)
        .Method("TriggerUpgradeCharacterSpeed", &PlayerSpeedBooster::TriggerUpgradeCharacterSpeed);
}

}  // namespace CharacterController3
