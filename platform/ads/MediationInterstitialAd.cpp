/*
 * Forwards load and show requests to the installed mediation SDK until the ad is destroyed; after
 * that both calls do nothing.
 */
#include "platform/ads/MediationInterstitialAd.h"

#include "platform/ads/MediationSdk.h"

void MediationInterstitialAd::LoadAd() {
    if (!destroyed_) MediationSdk::Current().LoadInterstitial(shared_from_this());
}

void MediationInterstitialAd::ShowAd(const std::string& placement) {
    if (!destroyed_) MediationSdk::Current().ShowInterstitial(shared_from_this(), placement);
}

void MediationInterstitialAd::DestroyAd() {
    destroyed_ = true;
    ready_ = false;
}
