/*
 * Remembers the purchase as a stored integer: RemoveAds writes 1, and Start reads it back to
 * repeat the hiding in a later scene or run.
 */
#include "game/ads/IAPManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdController.h"

int32_t IAPManager::NoAds() {
    return PlayerPrefs::GetInt(NO_ADS_KEY, 0);
}

void IAPManager::SetNoAds(int32_t value) {
    PlayerPrefs::SetInt(NO_ADS_KEY, value);
}

void IAPManager::Describe(TypeBuilder<IAPManager>& t) {
    t.Field("iAPButton", &IAPManager::iAPButton)
        .Method("RemoveAds", &IAPManager::RemoveAds)
        .Method("ABC", &IAPManager::ABC)
        .Method("HideButton", &IAPManager::HideButton);
}

void IAPManager::Start() {
    if (NoAds() != 1) return;
    if (AdController::instance)
        AdController::instance->HideBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    HideButton();
}

void IAPManager::RemoveAds() {
    // Stored before the delayed hide, so the purchase holds even if the object is gone before
    // HideButton runs.
    SetNoAds(1);
    if (AdController::instance)
        AdController::instance->HideBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    // The button stays a while after the banner goes, whereas Start hides it at once.
    Invoke("HideButton", 5.f);
}

void IAPManager::HideButton() {
    if (GameObject* b = iAPButton.get()) b->SetActive(false);
}
