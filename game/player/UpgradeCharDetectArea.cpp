/*
 * Offers the player a larger detection ring in exchange for a rewarded ad. Entering the trigger
 * opens the panel and asks the controller to freeze the insect after a delay. The No button closes
 * the panel and releases the insect; the Yes button requests the ad, whose reward does the same
 * closing and then enlarges the ring. Start must have found the player first, since the freeze,
 * the release and the growth all go through that reference.
 */
#include "game/player/UpgradeCharDetectArea.h"

#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ads/AdController.h"
#include "game/interaction/LevelFeedback.h"
#include "game/interaction/LookAtManager.h"
#include "game/player/CharacterController.h"

namespace CharacterController3 {

void UpgradeCharDetectArea::Start() {
    characterController = Ref<CharacterController>(InteractSyetem::LevelFeedback::Player());
    if (upgradeCharDetectAreaPanel) upgradeCharDetectAreaPanel->SetActive(false);
}

void UpgradeCharDetectArea::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The panel shows at once, while the freeze is handed kFreezeDelay and follows later.
    if (upgradeCharDetectAreaPanel) upgradeCharDetectAreaPanel->SetActive(true);
    if (CharacterController* c = characterController.get())
        c->FreezeOpenWorldInsect(kFreezeDelay, upgradeCharDetectAreaPanel.get());
}

void UpgradeCharDetectArea::OnClickNoUpgradeCharacterAreaButton() {
    if (upgradeCharDetectAreaPanel) upgradeCharDetectAreaPanel->SetActive(false);
    if (CharacterController* c = characterController.get()) c->ReleaseOpenWorldInsect();
}

void UpgradeCharDetectArea::OnClickYesUpgradeCharacterAreaButton() {
    AdController* ads = AdController::instance;
    // With no ad controller no reward can come, so Yes acts as No and the insect is not left
    // frozen.
    if (!ads) {
        OnClickNoUpgradeCharacterAreaButton();
        return;
    }
    ads->ShowRewarded(WhileAlive(this, &UpgradeCharDetectArea::UpgradePlayerDetectionArea));
}

void UpgradeCharDetectArea::UpgradePlayerDetectionArea() {
    // Closing and releasing come before the ring is looked up, so they happen even when there is
    // no ring to grow.
    OnClickNoUpgradeCharacterAreaButton();
    CharacterController* c = characterController.get();
    ParticleSystem* ring = c ? c->detectAreaParticleSystem.get() : nullptr;
    if (!ring) return;
    Transform* t = ring->transform();
    // Growth is added, not multiplied: a ring at scale 1 becomes 1.05, then 1.10 after a second
    // reward.
    const Vector3 scale = t->localScale() + Vector3{kRingGrowth, kRingGrowth, kRingGrowth};
    t->SetLocalScale(scale);
    // The look-at manager is handed the same new scale, so it works from the size the ring now
    // shows.
    if (InteractSyetem::LookAtManager* look = c->LookAtManager.get()) look->GetColliders(scale);
}

void UpgradeCharDetectArea::Describe(TypeBuilder<UpgradeCharDetectArea>& t) {
    t.Field("characterController", &UpgradeCharDetectArea::characterController)
        .Field("upgradeCharDetectAreaPanel", &UpgradeCharDetectArea::upgradeCharDetectAreaPanel)
        .Method("OnClickYesUpgradeCharacterAreaButton",
                &UpgradeCharDetectArea::OnClickYesUpgradeCharacterAreaButton)
        .Method("OnClickNoUpgradeCharacterAreaButton",
                &UpgradeCharDetectArea::OnClickNoUpgradeCharacterAreaButton)
        .Method("UpgradePlayerDetectionArea", &UpgradeCharDetectArea::UpgradePlayerDetectionArea);
}

}  // namespace CharacterController3
