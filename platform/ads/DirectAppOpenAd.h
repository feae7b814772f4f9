#pragma once
// An app-open ad of the direct ad network.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/DirectFullScreenAd.h"

class DirectAppOpenAd : public DirectFullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<DirectAppOpenAd>, const LoadAdError*)>;

    DirectAppOpenAd(std::string adUnitId, ResponseInfo info)
        : DirectFullScreenAd(AdKind::AppOpen, std::move(adUnitId), std::move(info)) {}

    // Exactly one of ad and error is set, unless the SDK misbehaves.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowThroughSdk(nullptr); }
};
