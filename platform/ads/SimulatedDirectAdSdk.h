#pragma once
// The direct ad network SDK of the simulation. Loads answer after the policy's latency and
// fill; shown ads go through the presenter and report opened, impression, paid (the policy's
// micro-units), reward (rewarded ads, while on screen) and closed. When the game has not asked
// for main-thread events, and always for initialisation, answers come on an SDK thread.

#include <memory>
#include <string>

#include "platform/ads/DirectAdSdk.h"

class SimulatedDirectAdSdk : public DirectAdSdk {
public:
    void Initialize(std::function<void(const InitializationStatus*)> onComplete) override;
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    void SetRaiseAdEventsOnUnityMainThread(bool raise) override { mainThreadEvents_ = raise; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Load(AdKind kind, const std::string& adUnitId, const AdRequest& request,
              LoadAnswer answer) override;
    void Show(std::shared_ptr<DirectFullScreenAd> ad,
              std::function<void(const Reward&)> onReward) override;

    bool mainThreadEvents() const { return mainThreadEvents_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    const RequestConfiguration& requestConfiguration() const { return configuration_; }
    bool initialized() const { return initialized_; }
    void Reset();

    static const char* FormatKey(AdKind kind);  // "direct.interstitial", ...

private:
    // Runs fn on the main thread or, when events are not asked for there, on an SDK thread
    // (joined before returning, so the simulation stays deterministic).
    void Raise(bool forceThread, std::function<void()> fn);
    void Deliver(float delay, std::function<void()> fn);

    bool mainThreadEvents_ = false;
    bool pauseOnBackground_ = false;
    bool initialized_ = false;
    RequestConfiguration configuration_;
    int responses_ = 0;
    uint64_t generation_ = 0;
};
