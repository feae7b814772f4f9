/*
 * Answers ad and menu questions from integers in the settings store, and puts the in-memory
 * switches back to their defaults. A missing flag reads as 1, so a fresh store shows ads and both
 * menus until a 0 is written. Turning ads off or recording a rating saves at once, then asks the
 * live AdController, if there is one, to remove its banner.
 */
#include "game/ads/AdConstants.h"

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdController.h"

bool AdConstants::shouldDisplayAds() {
    return PlayerPrefs::GetInt(ADS_KEY, 1) == 1;
}

void AdConstants::disableAds() {
    PlayerPrefs::SetInt(ADS_KEY, 0);
    PlayerPrefs::Save();
    // The flag is already 0 here, so code that asks shouldDisplayAds while the banner goes gets
    // false.
    if (AdController::instance)
        AdController::instance->DestroyBannerAd(AdController::BannerAdTypes::BANNER);
}

// Changes the stored flag and requests nothing; ads come back with the next show or load call.
void AdConstants::EnableAds() {
    PlayerPrefs::SetInt(ADS_KEY, 1);
    PlayerPrefs::Save();
}

bool AdConstants::shouldDisplayRateMenu() {
    return PlayerPrefs::GetInt(RATE_KEY, 1) == 1;
}

void AdConstants::userHasRatedApp() {
    PlayerPrefs::SetInt(RATE_KEY, 0);
    PlayerPrefs::Save();
    if (AdController::instance)
        AdController::instance->DestroyBannerAd(AdController::BannerAdTypes::BANNER);
}

bool AdConstants::shouldDisplayCPMenu() {
    return PlayerPrefs::GetInt(CP_MENU_KEY, 1) == 1;
}

int32_t AdConstants::getGameSession() {
    return PlayerPrefs::GetInt(GAME_SESSION_KEY, 0);
}

// The first start stores 1. AdController::Awake calls this, after it has turned duplicates away.
void AdConstants::CountGameSession() {
    PlayerPrefs::SetInt(GAME_SESSION_KEY, getGameSession() + 1);
}

bool AdConstants::CanShowFirstAppOpen() {
    if (firstAppOpenSession == 0) return false;  // a zero divisor would be a fault, not a rule
    // With the default of 2, sessions 2, 4 and 6 pass while 1, 3 and 5 do not; a count of 0 passes
    // too.
    return getGameSession() % firstAppOpenSession == 0;
}

bool AdConstants::isInternetReachable() {
    auto r = Application::internetReachability();
    return r == NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Memory here is freed as it goes; there is no collector to run.
void AdConstants::EnableGC() {}

void AdConstants::DebugGreen(const std::string& message) {
    Debug::Log("<color=green>" + message + "</color>");
}

std::string AdConstants::Colorize(const std::string& text, const std::string& color, bool bold) {
    return "<color=" + color + ">" + (bold ? "<b>" : "") + text + (bold ? "</b>" : "") + "</color>";
}

// Repeats the initial values of the header by hand, so a new switch needs a line in both places.
// The stored keys are left alone: ads turned off stay off.
void AdConstants::ResetStatics() {
    shouldShowRateMenu = isfirstTime = isLowEndDevice = limitAds = false;
    showBannerAd = showAdaptiveBannerAd = showNativeBannerAd = showStaticAd = true;
    showInterstitialAd = showRewardedInterstitialAd = showRewardedAd = true;
    showApplovinAppOpen = showAdmobAppOpen = true;
    adDelay = 10;
    AdDelayReward = 1;
    isShowingLPIntersititialReward = sawRewarded = resumeFromAds = IsAdWasShowing = false;
    isUiOverNgui = showAppOpenAfterAd = false;
    firstAppOpenSession = 2;
}
