#pragma once
// A loaded full-screen ad of the direct ad network (interstitial, rewarded or app-open): its
// events, and show through the SDK. One object per successful load.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "platform/ads/AdError.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/ads/Reward.h"

class DirectFullScreenAd : public std::enable_shared_from_this<DirectFullScreenAd> {
public:
    DirectFullScreenAd(AdKind kind, std::string adUnitId, ResponseInfo info)
        : kind_(kind), adUnitId_(std::move(adUnitId)), info_(std::move(info)) {}
    virtual ~DirectFullScreenAd() = default;

    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Destroy() { destroyed_ = true; }
    const ResponseInfo& GetResponseInfo() const { return info_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdKind kind() const { return kind_; }
    bool isDestroyed() const { return destroyed_; }

    Event<const AdValue&> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;

    // The SDK's side.
    void MarkShown() { shown_ = true; }

protected:
    // onReward is only used by rewarded ads.
    void ShowThroughSdk(std::function<void(const Reward&)> onReward);

private:
    AdKind kind_;
    std::string adUnitId_;
    ResponseInfo info_;
    bool shown_ = false;
    bool destroyed_ = false;
};
