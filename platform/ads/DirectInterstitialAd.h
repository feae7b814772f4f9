#pragma once
// An interstitial ad of the direct ad network.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/DirectFullScreenAd.h"

class DirectInterstitialAd : public DirectFullScreenAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<DirectInterstitialAd>, const LoadAdError*)>;

    DirectInterstitialAd(std::string adUnitId, ResponseInfo info)
        : DirectFullScreenAd(AdKind::Interstitial, std::move(adUnitId), std::move(info)) {}

    // Exactly one of ad and error is set, unless the SDK misbehaves.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowThroughSdk(nullptr); }
};
