/*
 * Offers the open-world insect its next form and carries out the reward. Entering the trigger
 * registers this object with the controller, opens the panel and asks for a delayed freeze. The
 * reward method closes the offer, releases the insect, raises its stage by one up to the limit and
 * has the controller apply the new form. HideOffer is the shared closing step and can also be
 * called by itself to end the offer with no stage change.
 */
#include "game/player/UpgradeCharOpenWorld.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"

namespace CharacterController3 {

void UpgradeCharOpenWorld::Start() {
    upgradeCharacterOpenWorld = Ref<CharacterController>(InteractSyetem::LevelFeedback::Player());
}

void UpgradeCharOpenWorld::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    CharacterController* c = upgradeCharacterOpenWorld.get();
    // Covers the case where Start found no player: the controller is then looked for from the
    // collider that entered, upwards through its parents.
    if (!c) c = other.GetComponentInParent<CharacterController>();
    if (!c) return;
    // Tells the controller which offer is open, before the freeze is requested.
    c->panelsToDeactivate = Ref<GameObject>(gameObject());
    if (upgradeCharPanel) upgradeCharPanel->SetActive(true);
    c->FreezeOpenWorldInsect(kFreezeDelay, upgradeCharPanel.get());
}

void UpgradeCharOpenWorld::HideOffer() {
    if (upgradeCharPanel) upgradeCharPanel->SetActive(false);
    // The range marker goes with the panel, so a closed offer leaves neither on show.
    if (rewardRange) rewardRange->SetActive(false);
}

void UpgradeCharOpenWorld::UpgradeCharacterOpenWorld() {
    if (FirebaseConnection* analytics = FirebaseConnection::instance.get()) {
        analytics->Check_RewardedAdsOn_CharacterUpgradeOpenWorld();
    }
    Vibration::VibrateNope();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->upGrade, 1.f);
    // Done ahead of the controller check, so the offer closes even if the player is gone.
    HideOffer();
    CharacterController* c = upgradeCharacterOpenWorld.get();
    if (!c) return;
    c->ReleaseOpenWorldInsect();
    // The last form has nowhere to go: past it there is no model to show.
    if (c->currentLevelCount < CharacterController::kMaxStage) c->currentLevelCount += 1;
    if (c->upGradelevelParticle) c->upGradelevelParticle->Play();
    // Both stage fields must agree before the form is applied: a count of 2 becomes 3, and
    // currentLevel follows to 3. At kMaxStage the count stays put, and the effects and form setup
    // still run.
    c->currentLevel = c->currentLevelCount;
    c->UpgardeLevelOfCharacter(c->currentLevelCount);
    c->SetUpOpenWorldForm(0.f);
    if (c->barSprite) c->barSprite->Restart("Rotate");
}

void UpgradeCharOpenWorld::Describe(TypeBuilder<UpgradeCharOpenWorld>& t) {
    t.Field("upgradeCharacterOpenWorld", &UpgradeCharOpenWorld::upgradeCharacterOpenWorld)
        .Field("rewardRange", &UpgradeCharOpenWorld::rewardRange)
        .Field("upgradeCharPanel", &UpgradeCharOpenWorld::upgradeCharPanel)
        .Method("UpgradeCharacterOpenWorld", &UpgradeCharOpenWorld::UpgradeCharacterOpenWorld)
        .Method("HideOffer", &UpgradeCharOpenWorld::HideOffer);
}

}  // namespace CharacterController3
