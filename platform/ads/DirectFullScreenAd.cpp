/*
 * Connects the typed ad classes to the one untyped Load and Show of the current DirectAdSdk. Each
 * static Load passes its ad kind and wraps the typed callback in one that takes the base class;
 * showing goes back to whichever SDK is installed at that moment.
 */
#include "platform/ads/DirectFullScreenAd.h"

#include "platform/ads/DirectAdSdk.h"
#include "platform/ads/DirectAppOpenAd.h"
#include "platform/ads/DirectInterstitialAd.h"
#include "platform/ads/DirectRewardedAd.h"

void DirectFullScreenAd::ShowThroughSdk(std::function<void(const Reward&)> onReward) {
    // The SDK receives shared ownership, so the ad must already be held by a shared_ptr; otherwise
    // shared_from_this throws.
    DirectAdSdk::Current().Show(shared_from_this(), std::move(onReward));
}

namespace {
template <class T>
void LoadAs(AdKind kind, const std::string& adUnitId, const AdRequest& request,
            typename T::LoadCallback callback) {
    DirectAdSdk::Current().Load(
        kind, adUnitId, request,
        [callback = std::move(callback)](std::shared_ptr<DirectFullScreenAd> ad,
                                         const LoadAdError* error) {
            // If the SDK answers with an ad of another type, the cast gives null and the error is
            // passed on unchanged, so a callback can receive null for both.
            if (callback) callback(std::dynamic_pointer_cast<T>(ad), error);
        });
}
}  // namespace

void DirectInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                LoadCallback callback) {
    LoadAs<DirectInterstitialAd>(AdKind::Interstitial, adUnitId, request, std::move(callback));
}

void DirectRewardedAd::Load(const std::string& adUnitId, const AdRequest& request,
                            LoadCallback callback) {
    LoadAs<DirectRewardedAd>(AdKind::Rewarded, adUnitId, request, std::move(callback));
}

void DirectAppOpenAd::Load(const std::string& adUnitId, const AdRequest& request,
                           LoadCallback callback) {
    LoadAs<DirectAppOpenAd>(AdKind::AppOpen, adUnitId, request, std::move(callback));
}
