#pragma once
// The mediation SDK of the simulation. Loads fill by the policy's fill rate after its latency;
// rewarded ads are loaded by the SDK itself after init and after each show; full-screen ads go
// through the presenter, and reward and close come back in the policy's order, sometimes
// twice. Tests can also raise any SDK event directly (Emit*), in any order.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/MediationBannerAd.h"
#include "platform/ads/MediationSdk.h"

// A banner the simulated SDK has on screen: where it sits and which size it has.
struct ShownMediationBanner {
    MediationBannerPosition position = MediationBannerPosition::BOTTOM_CENTER;
    MediationBannerSize size = MediationBannerSize::BANNER;
    bool respectSafeArea = false;
};

class SimulatedMediationSdk : public MediationSdk {
public:
    void SetMetaData(const std::string& key, const std::string& value) override;
    void SetConsent(bool consent) override;
    void SetPauseGame(bool pause) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey, const std::vector<std::string>& formats,
              std::function<void()> onSuccess,
              std::function<void(const std::string&)> onFailure) override;
    bool IsInitialized() const override { return initialized_; }
    void OnApplicationPause(bool paused) override;

    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo(const std::string& placement) override;

    void LoadInterstitial(std::shared_ptr<MediationInterstitialAd> ad) override;
    void ShowInterstitial(std::shared_ptr<MediationInterstitialAd> ad,
                          const std::string& placement) override;

    void LoadBanner(std::shared_ptr<MediationBannerAd> ad) override;
    void ShowBanner(MediationBannerAd& ad) override;
    void HideBanner(MediationBannerAd& ad) override;
    void DestroyBanner(MediationBannerAd& ad) override;

    // Test hooks: the SDK's state and events, raised at once.
    void SetRewardedAvailable(bool available) { rewardedAvailable_ = available; }
    void EmitRewardedOpened() { RewardedVideoOnAdOpenedEvent.Invoke(); }
    void EmitRewarded() { RewardedVideoOnAdRewardedEvent.Invoke(); }
    void EmitRewardedClosed() { RewardedVideoOnAdClosedEvent.Invoke(); }
    void EmitRewardedShowFailed(const std::string& e) {
        RewardedVideoOnAdShowFailedEvent.Invoke(e);
    }
    void EmitRewardedAvailable();
    void EmitImpression(const ImpressionData* data) { ImpressionDataReadyEvent.Invoke(data); }

    // The banners a player would see now (loaded, visible, not destroyed), oldest first; the
    // desktop draws them, since a simulated banner has no view of its own.
    std::vector<ShownMediationBanner> shownBanners() const;

    bool pauseGame() const { return pauseGame_; }
    bool consent() const { return consent_; }
    bool appPaused() const { return appPaused_; }
    void Reset();

private:
    void LoadRewarded();
    // fn, and a second time when the policy repeats callbacks.
    void Deliver(float delay, std::function<void()> fn);
    bool LoadFills(const char* format);
    void SendImpression(const char* adUnit);

    bool initialized_ = false;
    bool initStarted_ = false;
    bool rewardedEnabled_ = false;
    bool rewardedAvailable_ = false;
    bool rewardedLoading_ = false;
    bool rewardedShowing_ = false;
    bool consent_ = false;
    bool pauseGame_ = false;
    bool appPaused_ = false;
    int impressions_ = 0;
    uint64_t generation_ = 0;  // drops answers scheduled before a Reset
    // Every banner given to LoadBanner and not destroyed; the game owns them.
    std::vector<std::weak_ptr<MediationBannerAd>> banners_;
};
