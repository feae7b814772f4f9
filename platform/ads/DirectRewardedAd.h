#pragma once
// A rewarded ad of the direct ad network. The reward callback runs when the viewer earns it,
// while the ad is still on screen.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/DirectFullScreenAd.h"

class DirectRewardedAd : public DirectFullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<DirectRewardedAd>, const LoadAdError*)>;

    DirectRewardedAd(std::string adUnitId, ResponseInfo info)
        : DirectFullScreenAd(AdKind::Rewarded, std::move(adUnitId), std::move(info)) {}

    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show(std::function<void(const Reward&)> onReward) { ShowThroughSdk(std::move(onReward)); }
};
