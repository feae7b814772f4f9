#pragma once
// The mediation SDK as the game calls it. Rewarded ads are loaded by the SDK itself once it
// is initialised with the rewarded format; its rewarded and impression events are global.
// All events reach the game on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

class MediationInterstitialAd;
class MediationBannerAd;
struct ImpressionData;

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // The installed SDK; the simulated one unless another was installed.
    static MediationSdk& Current();
    // Not owned; null puts the simulated SDK back.
    static void Install(MediationSdk* sdk);

    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetPauseGame(bool pause) = 0;
    virtual void ValidateIntegration() = 0;
    // formats: "REWARDED", "INTERSTITIAL", "BANNER".
    virtual void Init(const std::string& appKey, const std::vector<std::string>& formats,
                      std::function<void()> onSuccess,
                      std::function<void(const std::string&)> onFailure) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement = {}) = 0;

    virtual void LoadInterstitial(std::shared_ptr<MediationInterstitialAd> ad) = 0;
    virtual void ShowInterstitial(std::shared_ptr<MediationInterstitialAd> ad,
                                  const std::string& placement) = 0;

    virtual void LoadBanner(std::shared_ptr<MediationBannerAd> ad) = 0;
    virtual void ShowBanner(MediationBannerAd& ad) = 0;
    virtual void HideBanner(MediationBannerAd& ad) = 0;
    virtual void DestroyBanner(MediationBannerAd& ad) = 0;

    // The mediation platform's own name, as analytics reports it.
    static constexpr const char* kPlatformName = "ironSource";

    static inline Event<> RewardedVideoOnAdOpenedEvent;
    static inline Event<> RewardedVideoOnAdClosedEvent;
    static inline Event<> RewardedVideoOnAdAvailableEvent;
    static inline Event<> RewardedVideoOnAdUnavailableEvent;
    static inline Event<const std::string&> RewardedVideoOnAdShowFailedEvent;
    static inline Event<> RewardedVideoOnAdRewardedEvent;
    static inline Event<> RewardedVideoOnAdClickedEvent;
    // Null when the SDK had no data for the impression.
    static inline Event<const ImpressionData*> ImpressionDataReadyEvent;

    static void ClearEvents();
};
