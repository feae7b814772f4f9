/*
 * Forwards banner calls to the current mediation SDK until the banner is destroyed; after that
 * they do nothing.
 */
#include "platform/ads/MediationBannerAd.h"

#include "platform/ads/MediationSdk.h"

MediationBannerAd::MediationBannerAd(std::string adUnitId, MediationBannerSize size,
                                     MediationBannerPosition position, bool displayOnLoad,
                                     bool respectSafeArea)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      displayOnLoad_(displayOnLoad),
      respectSafeArea_(respectSafeArea) {}

void MediationBannerAd::LoadAd() {
    // Loading hands the SDK shared ownership, while the other calls pass only a reference.
    if (!destroyed_) MediationSdk::Current().LoadBanner(shared_from_this());
}
void MediationBannerAd::ShowAd() {
    if (!destroyed_) MediationSdk::Current().ShowBanner(*this);
}
void MediationBannerAd::HideAd() {
    if (!destroyed_) MediationSdk::Current().HideBanner(*this);
}
void MediationBannerAd::DestroyAd() {
    if (destroyed_) return;
    MediationSdk::Current().DestroyBanner(*this);
    // Set after the SDK call, so the banner does not yet read as destroyed while the SDK tears it
    // down.
    destroyed_ = true;
    loaded_ = visible_ = false;
}
