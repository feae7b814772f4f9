/*
 * Raises the insect's stage by one when a rewarded ad, requested on entering the cage, pays out.
 * The trigger only requests the ad; all changes wait in the reward method. That method first
 * closes the tutorial and offer panels and gives the feedback, then changes the stage through the
 * controller found in Start. Unlike the open-world offer, it neither freezes nor releases the
 * insect, so there is no hold to undo.
 */
#include "game/player/UpgradeCharacterOnGate.h"

#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/flow/SoundManager.h"
#include "game/flow/UIManager.h"
#include "game/flow/Vibration.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"

namespace CharacterController3 {

void UpgradeCharacterOnGate::Start() {
    upgradeCharacterOnGate = Ref<CharacterController>(InteractSyetem::LevelFeedback::Player());
}

void UpgradeCharacterOnGate::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    AdController* ads = AdController::instance;
    // The cage's own collider and panel are left untouched here, so walking in again asks for the
    // ad again.
    if (!ads) return;
    // The reward may come after a scene load has taken the cage away.
    ads->ShowRewarded(WhileAlive(this, &UpgradeCharacterOnGate::TriggerUpgradeCharacterOnGate));
}

void UpgradeCharacterOnGate::TriggerUpgradeCharacterOnGate() {
    if (FirebaseConnection* analytics = FirebaseConnection::instance.get()) {
        analytics->Check_RewardedAdsOn_CharacterUpgradeOnGate();
    }
    if (UIManager* ui = UIManager::instance.get()) {
        if (ui->cageTutorialPanel) ui->cageTutorialPanel->SetActive(false);
    }
    // Panels, vibration and sound do not depend on the controller, so they come before its null
    // check.
    if (gate_Panel) gate_Panel->SetActive(false);
    Vibration::VibrateNope();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->upGrade, 1.f);
    CharacterController* c = upgradeCharacterOnGate.get();
    if (!c) return;
    // The last form has nowhere to go: past it there is no model to show.
    if (c->currentLevelCount < CharacterController::kMaxStage) c->currentLevelCount += 1;
    if (c->upGradelevelParticle) c->upGradelevelParticle->Play();
    // Brought level with the count before the form is applied, because WatchGate works out its
    // next stage from currentLevel. A count of 1 gives 2 in both fields; at kMaxStage both end at
    // the limit.
    c->currentLevel = c->currentLevelCount;
    c->UpgardeLevelOfCharacter(c->currentLevelCount);
    if (c->barSprite) c->barSprite->Restart("Rotate");
}

void UpgradeCharacterOnGate::Describe(TypeBuilder<UpgradeCharacterOnGate>& t) {
    t.Base<InteractSyetem::TriggerEffector>()
        .Field("upgradeCharacterOnGate", &UpgradeCharacterOnGate::upgradeCharacterOnGate)
        .Field("gate_Panel", &UpgradeCharacterOnGate::gate_Panel)
        .Method("TriggerUpgradeCharacterOnGate",
                &UpgradeCharacterOnGate::TriggerUpgradeCharacterOnGate);
}

}  // namespace CharacterController3
