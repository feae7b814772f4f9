/*
 * Holds one engine system whose Reset() hands the work to each ad module's own static reset; a
 * module with new program-wide state needs its call added there.
 */
#include "game/ads/AdsSystem.h"

#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsIds.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/GoogleAppTracking.h"

AdsSystem& AdsSystem::Instance() {
    static AdsSystem system;
    return system;
}

void AdsSystem::Reset() {
    AdConstants::ResetStatics();
    AdController::ResetStatics();
    AppOpenAdManager::ResetInstance();
    GoogleAppTracking::ResetStatics();
    AdsIds::Unload();
}
