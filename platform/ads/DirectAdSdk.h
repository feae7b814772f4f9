#pragma once
// The direct ad network's SDK as the game calls it. Load answers and ad events come on the
// main thread when the game asks for it (SetRaiseAdEventsOnUnityMainThread); otherwise, and
// always for initialisation, they may come on an SDK thread, so handlers must marshal.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/InitializationStatus.h"
#include "platform/ads/RequestConfiguration.h"
#include "platform/ads/Reward.h"

class DirectFullScreenAd;

class DirectAdSdk {
public:
    virtual ~DirectAdSdk() = default;

    static DirectAdSdk& Current();
    static void Install(DirectAdSdk* sdk);  // not owned; null puts the simulated SDK back

    // The status is null when initialisation failed.
    virtual void Initialize(std::function<void(const InitializationStatus*)> onComplete) = 0;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRaiseAdEventsOnUnityMainThread(bool raise) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;

    using LoadAnswer = std::function<void(std::shared_ptr<DirectFullScreenAd>, const LoadAdError*)>;
    virtual void Load(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                      LoadAnswer answer) = 0;
    virtual void Show(std::shared_ptr<DirectFullScreenAd> ad,
                      std::function<void(const Reward&)> onReward) = 0;
};
